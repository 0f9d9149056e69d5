// The multimedia module: the camera's capture window, loaded by DesktopCamera when a real (not
// scripted) camera is first asked about, so that the app's start does not link multimedia.
#include <QBuffer>
#include <QCamera>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <functional>
#include <memory>

extern "C" Q_DECL_EXPORT bool dugby_camera_has_input() { return !QMediaDevices::videoInputs().isEmpty(); }

// Opens the capture window: a viewfinder, a button that takes the still (handed to `taken` as
// JPEG bytes) and one that cancels. Null where the machine has no video input. The window
// deletes itself when closed.
extern "C" Q_DECL_EXPORT QDialog* dugby_camera_capture(const std::function<void(const QByteArray&)>* takenFn,
                                                        const std::function<void()>* cancelledFn) {
    if (QMediaDevices::videoInputs().isEmpty())
        return nullptr;
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Camera"));
    auto* viewfinder = new QVideoWidget(dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
    QPushButton* take = buttons->addButton(QStringLiteral("Take photo"), QDialogButtonBox::AcceptRole);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(viewfinder, 1);
    layout->addWidget(buttons);

    auto* camera = new QCamera(QMediaDevices::defaultVideoInput(), dialog);
    auto* capture = new QImageCapture(dialog);
    auto* session = new QMediaCaptureSession(dialog);
    session->setCamera(camera);
    session->setImageCapture(capture);
    session->setVideoOutput(viewfinder);

    auto taken = std::make_shared<bool>(false);
    QObject::connect(take, &QPushButton::clicked, capture, [capture, take] {
        take->setEnabled(false);
        capture->capture();
    });
    QObject::connect(capture, &QImageCapture::imageCaptured, dialog,
                     [dialog, taken, done = *takenFn](int, const QImage& image) {
                         *taken = true;
                         QByteArray jpeg;
                         QBuffer buffer(&jpeg);
                         buffer.open(QIODevice::WriteOnly);
                         image.save(&buffer, "JPEG", 92);
                         dialog->close();
                         if (done)
                             done(jpeg);
                     });
    // A camera that fails is not reported; the window stays until the user cancels.
    QObject::connect(capture, &QImageCapture::errorOccurred, take, [take] { take->setEnabled(true); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(dialog, &QDialog::rejected, dialog, [taken, cancelled = *cancelledFn] {
        if (!*taken && cancelled)
            cancelled();
    });
    camera->start();
    dialog->resize(640, 520);
    dialog->open();
    return dialog;
}
