/*
 * Lets the user pick an image file and saves pictures as PNG files in one folder. A handle browses
 * through a file dialog or a scripted answer, and a picked path from either goes to chosen().
 * Saving encodes and writes on a pool thread shared with the library, then returns to the app's
 * thread in added(), which records the path in the shared State and notifies the handle.
 */
#include "platform/DesktopPhotoLibrary.h"
#include "platform/DesktopStorage.h"
#include "platform/Later.h"
#include "platform/PngEncoder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

namespace platform {

namespace {

// A name that no file in the folder bears yet. Saves run one at a time, so no two pick the same.
QString freshName(const QString& folder) {
    const QString stem = "DugbyFixt-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    QString path = folder + '/' + stem + ".png";
    // Saves within the same second share a stem, so the second file gets -2 and the third -3.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + '/' + stem + '-' + QString::number(n) + ".png";
    return path;
}

class DesktopPhotoLibraryHandle : public PhotoLibraryHandle {
public:
    DesktopPhotoLibraryHandle(QString folder, std::shared_ptr<DesktopPhotoLibrary::State> state,
                              std::shared_ptr<QThreadPool> saver)
        : folder_(std::move(folder)), state_(std::move(state)), saver_(std::move(saver)) {}
    ~DesktopPhotoLibraryHandle() override { delete dialog_.data(); }

    void browseForImage() override {
        if (state_->scripted) {
            state_->answers.open(life_, [this](const ScriptedAnswers::Answer& a) {
                if (a)
                    chosen(*a);
                else if (onCancel)
                    onCancel();
            });
            return;
        }
        if (dialog_)
            return; // one chooser at a time
        QDir().mkpath(folder_);
        dialog_ = new QFileDialog(nullptr, QStringLiteral("Choose a photo"), folder_,
                                  QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
        dialog_->setFileMode(QFileDialog::ExistingFile);
        dialog_->setAcceptMode(QFileDialog::AcceptOpen);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        // The chooser closes and goes by itself; from here on a new browse may open another.
        QObject::connect(dialog_, &QFileDialog::fileSelected, dialog_, [this](const QString& path) {
            // Cleared before the callback: if that drops this handle, the destructor must not
            // delete the dialog in the middle of its own signal.
            dialog_ = nullptr;
            chosen(path);
        });
        QObject::connect(dialog_, &QFileDialog::rejected, dialog_, [this] {
            dialog_ = nullptr;
            if (onCancel)
                onCancel();
        });
        dialog_->open();
    }

    void addBitmap(const QImage& image) override {
        // The job takes copies and a weak token and does not touch self on the worker, since the
        // handle may be dropped while the picture is being encoded. The file is still written
        // then; only the call to added() is skipped.
        std::weak_ptr<void> owner = life_;
        DesktopPhotoLibraryHandle* self = this;
        const QString folder = folder_;
        saver_->start([image, folder, owner, self] {
            const QByteArray png = encodePng(image);
            QString path;
            // The tests stop at the first failure, so a name is picked only once there is a PNG
            // and a folder to put it in.
            const bool ok = !png.isEmpty() && QDir().mkpath(folder)
                            && DesktopStorage::replaceFile(path = freshName(folder), png);
            runLater(owner, [self, ok, path] { self->added(ok ? path : QString()); });
        });
    }

private:
    void chosen(const QString& path) {
        QFile file(path);
        QByteArray bytes;
        // The size is tested before reading; a file of exactly 67,108,864 bytes still passes. A
        // folder, an empty file or a failed open ends in onError.
        const bool ok = QFileInfo(path).isFile() && file.size() <= DesktopPhotoLibrary::kMaxImageBytes
                        && file.open(QIODevice::ReadOnly) && !(bytes = file.readAll()).isEmpty();
        if (ok) {
            if (onSelect)
                onSelect(bytes);
        } else if (onError) {
            onError(QStringLiteral("The chosen file cannot be read."));
        }
    }

    void added(const QString& path) {
        if (!path.isEmpty()) {
            state_->added << path;
            if (onComplete)
                onComplete();
        } else if (onError) {
            onError(QStringLiteral("The picture cannot be saved."));
        }
    }

    QString folder_;
    std::shared_ptr<DesktopPhotoLibrary::State> state_;
    std::shared_ptr<QThreadPool> saver_;
    QPointer<QFileDialog> dialog_;
    LifeToken life_ = makeLifeToken();
};

} // namespace

// A given folder is made absolute at once, so a later change of working directory does not move
// it. If no Pictures location is known, the default is empty and both support tests say no.
DesktopPhotoLibrary::DesktopPhotoLibrary(QString folder, bool scripted)
    : folder_(folder.isEmpty() ? defaultFolder() : QFileInfo(folder).absoluteFilePath()), state_(std::make_shared<State>()),
      saver_(std::make_shared<QThreadPool>()) {
    state_->scripted = scripted;
    saver_->setMaxThreadCount(1);
}

// Waits for the saves already queued, so that closing the library does not cut off a picture.
DesktopPhotoLibrary::~DesktopPhotoLibrary() { saver_->waitForDone(); }

QString DesktopPhotoLibrary::defaultFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QString() : pictures + QStringLiteral("/Dugby Fixt");
}

std::unique_ptr<PhotoLibraryHandle> DesktopPhotoLibrary::open() {
    return std::make_unique<DesktopPhotoLibraryHandle>(folder_, state_, saver_);
}

bool DesktopPhotoLibrary::answer(ScriptedAnswers::Answer a) {
    if (!state_->scripted)
        return false;
    state_->answers.answer(std::move(a));
    return true;
}

} // namespace platform
