#include "platform/DesktopCamera.h"
#include "platform/Later.h"

#include <QBuffer>
#include <QCamera>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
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
    explicit DesktopCameraHandle(std::shared_ptr<DesktopCamera::State> state) : state_(std::move(state)) {}
    ~DesktopCameraHandle() override { delete dialog_.data(); }

    void launch() override {
        if (state_->scripted) {
            state_->answers.open(life_, [this](const ScriptedAnswers::Answer& a) { scriptedAnswer(a); });
            return;
        }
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
    // A file stands for the photo taken: its bytes are handed over as they are (a file that
    // cannot be read hands over none).
    void scriptedAnswer(const ScriptedAnswers::Answer& a) {
        if (!a) {
            if (onCancel)
                onCancel();
            return;
        }
        QFile file(*a);
        QByteArray bytes;
        if (file.size() <= kMaxPhotoBytes && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (onComplete)
            onComplete(bytes);
    }

    static constexpr qint64 kMaxPhotoBytes = 64 * 1024 * 1024;

    std::shared_ptr<DesktopCamera::State> state_;
    QPointer<QDialog> dialog_;
    bool taken_ = false;
    LifeToken life_ = makeLifeToken();
};

} // namespace

DesktopCamera::DesktopCamera(bool scripted) : state_(std::make_shared<State>()) { state_->scripted = scripted; }

bool DesktopCamera::supported() const { return state_->scripted || !QMediaDevices::videoInputs().isEmpty(); }

std::unique_ptr<CameraHandle> DesktopCamera::open() { return std::make_unique<DesktopCameraHandle>(state_); }

bool DesktopCamera::answer(ScriptedAnswers::Answer a) {
    if (!state_->scripted)
        return false;
    state_->answers.answer(std::move(a));
    return true;
}

} // namespace platform
