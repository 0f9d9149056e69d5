#pragma once
// The camera: capture of one still image.
// Images are handed over encoded (the bytes of a PNG or JPEG file) and decoded by a picture load
// (Pictures.h). The notices of an operation go to the handle that started it; a notice that is
// not set when it comes, or whose handle has been dropped, is not delivered. Every notice comes
// later, on the app's thread, never inside the call that started the operation.

#include <QByteArray>

#include <functional>
#include <memory>

namespace platform {

class CameraHandle {
public:
    virtual ~CameraHandle() = default;
    // Opens the camera for one still image; does nothing where the camera is not supported.
    virtual void launch() = 0;
    // The image was taken and is handed over (empty bytes: none was handed over).
    std::function<void(const QByteArray& image)> onComplete;
    // The camera was closed without a photo.
    std::function<void()> onCancel;
};

class Camera {
public:
    virtual ~Camera() = default;
    virtual bool supported() const = 0;
    virtual std::unique_ptr<CameraHandle> open() = 0;

    // What a scripted run's dump reports: whether the camera is open and waits for its photo.
    virtual bool capturing() const { return false; }
};

} // namespace platform
