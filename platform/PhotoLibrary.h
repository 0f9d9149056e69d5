#pragma once
// The photo library: browsing for an image and adding a picture.
// Images are handed over encoded (the bytes of a PNG or JPEG file) and decoded by a picture load
// (Pictures.h). The notices of an operation go to the handle that started it; a notice that is
// not set when it comes, or whose handle has been dropped, is not delivered. Every notice comes
// later, on the app's thread, never inside the call that started the operation.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

class PhotoLibraryHandle {
public:
    virtual ~PhotoLibraryHandle() = default;
    // Lets the user choose an image of the library.
    virtual void browseForImage() = 0;
    // Adds a picture to the library.
    virtual void addBitmap(const QImage& image) = 0;

    std::function<void(const QByteArray& image)> onSelect; // the chosen image, handed over
    std::function<void()> onCancel;                        // the browser closed without a choice
    std::function<void(const QString& why)> onError;       // a browse or an add failed
    std::function<void()> onComplete;                      // the picture was added
};

class PhotoLibrary {
public:
    virtual ~PhotoLibrary() = default;
    virtual bool supportsBrowseForImage() const = 0;
    virtual bool supportsAddBitmap() const = 0;
    virtual std::unique_ptr<PhotoLibraryHandle> open() = 0;

    // What a scripted run's dump reports: the files of the pictures added, in order, and whether
    // an image browser is open and waits for its answer.
    virtual QStringList addedPaths() const { return {}; }
    virtual bool browsing() const { return false; }
};

} // namespace platform
