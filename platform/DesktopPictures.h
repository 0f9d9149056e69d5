#pragma once
// Picture loads of this desktop build: decoding runs on a worker thread (a camera photo can take
// longer than a frame), the result comes back on the app's thread. Orientation recorded in the
// file is applied, so the picture stands as the user's photo viewer shows it.

#include "platform/Pictures.h"

class QThreadPool;

namespace platform {

class Http;

class DesktopPictures : public Pictures {
public:
    explicit DesktopPictures(std::shared_ptr<Http> http);
    ~DesktopPictures() override;
    std::unique_ptr<PictureLoad> create() override;

    // Decodes encoded image bytes; a null image when they are no picture.
    static QImage decode(const QByteArray& encoded);

private:
    std::shared_ptr<Http> http_;
    std::shared_ptr<QThreadPool> pool_;
};

} // namespace platform
