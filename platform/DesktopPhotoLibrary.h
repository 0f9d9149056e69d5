#pragma once
// The photo library of this desktop build is the user's Pictures folder: browsing opens a file
// chooser there for an image file, and a picture is added by saving it there as a PNG file with
// a name of its own (on a worker thread; encoding a photo takes longer than a frame).

#include "platform/PhotoLibrary.h"

#include <QString>

class QThreadPool;

namespace platform {

class DesktopPhotoLibrary : public PhotoLibrary {
public:
    // An empty folder means the user's Pictures folder.
    explicit DesktopPhotoLibrary(QString picturesFolder = {});
    ~DesktopPhotoLibrary() override;

    bool supportsBrowseForImage() const override { return !folder_.isEmpty(); }
    bool supportsAddBitmap() const override { return !folder_.isEmpty(); }
    std::unique_ptr<PhotoLibraryHandle> open() override;

    QString folder() const { return folder_; }

    // A chosen file larger than this is not handed over (an error instead).
    static constexpr qint64 kMaxImageBytes = 64 * 1024 * 1024;

private:
    QString folder_;
    std::shared_ptr<QThreadPool> saver_;
};

} // namespace platform
