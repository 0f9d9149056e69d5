#include "platform/DesktopCamera.h"

#include <QBuffer>
#include <QCamera>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace platform {

namespace {

class DesktopCameraHandle : public CameraHandle {
public:
    ~DesktopCameraHandle() override { delete dialog_.data(); }

    void launch() override {
        if (dialog_ || QMediaDevices::videoInputs().isEmpty())
            return;
        dialog_ = new QDialog;
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        dialog_->setWindowTitle(QStringLiteral("Camera"));
        auto* viewfinder = new QVideoWidget(dialog_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog_);
        QPushButton* take = buttons->addButton(QStringLiteral("Take photo"), QDialogButtonBox::AcceptRole);
        auto* layout = new QVBoxLayout(dialog_);
        layout->addWidget(viewfinder, 1);
        layout->addWidget(buttons);

        auto* camera = new QCamera(QMediaDevices::defaultVideoInput(), dialog_);
        auto* capture = new QImageCapture(dialog_);
        auto* session = new QMediaCaptureSession(dialog_);
        session->setCamera(camera);
        session->setImageCapture(capture);
        session->setVideoOutput(viewfinder);

        QObject::connect(take, &QPushButton::clicked, capture, [capture, take] {
            take->setEnabled(false);
            capture->capture();
        });
        QObject::connect(capture, &QImageCapture::imageCaptured, dialog_, [this](int, const QImage& image) {
            taken_ = true;
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 92);
            dialog_->close();
            if (onComplete)
                onComplete(jpeg);
        });
        // A camera that fails is not reported; the window stays until the user cancels.
        QObject::connect(capture, &QImageCapture::errorOccurred, take, [take] { take->setEnabled(true); });
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog_, &QDialog::reject);
        QObject::connect(dialog_, &QDialog::rejected, dialog_, [this] {
            if (!taken_ && onCancel)
                onCancel();
        });
        taken_ = false;
        camera->start();
        dialog_->resize(640, 520);
        dialog_->open();
    }

private:
    QPointer<QDialog> dialog_;
    bool taken_ = false;
};

} // namespace

bool DesktopCamera::supported() const { return !QMediaDevices::videoInputs().isEmpty(); }

std::unique_ptr<CameraHandle> DesktopCamera::open() { return std::make_unique<DesktopCameraHandle>(); }

} // namespace platform
