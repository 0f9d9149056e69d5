#pragma once
// Picture loads: decoding handed-over image bytes, and pictures from an address.
// Notices come later, on the app's thread, and only while the load object lives.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// One picture load: an image handed over by the camera or the library is decoded, or a picture
// is downloaded (through the installed HTTP service) and decoded. A picture from an address is
// meant to be shown smoothed (stage::Bitmap with smoothing on).
class PictureLoad {
public:
    virtual ~PictureLoad() = default;
    virtual void loadBytes(const QByteArray& encoded) = 0;
    virtual void load(const QString& url) = 0;

    std::function<void(const QImage& image)> onComplete;
    // The bytes are no picture. A download that fails gives no notice at all.
    std::function<void()> onError;
};

class Pictures {
public:
    virtual ~Pictures() = default;
    virtual std::unique_ptr<PictureLoad> create() = 0;
};

} // namespace platform
