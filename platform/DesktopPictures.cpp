/*
 * Turns encoded image bytes, given directly or fetched over HTTP, into a QImage ready to paint.
 * load() fetches and continues in loadBytes(), which decodes on a pool thread; deliver() then runs
 * on the app's thread and calls onComplete or onError.
 */
#include "platform/DesktopPictures.h"
#include "platform/Http.h"
#include "platform/Later.h"

#include <QBuffer>
#include <QImageReader>
#include <QThreadPool>

namespace platform {

namespace {

class DesktopPictureLoad : public PictureLoad {
public:
    DesktopPictureLoad(std::shared_ptr<Http> http, std::shared_ptr<QThreadPool> pool)
        : http_(std::move(http)), pool_(std::move(pool)) {}

    void loadBytes(const QByteArray& encoded) override {
        std::weak_ptr<void> owner = life_;
        DesktopPictureLoad* self = this;
        pool_->start([encoded, owner, self] {
            QImage image = DesktopPictures::decode(encoded);
            // The load is only touched back on the app's thread, and only while it lives.
            runLater(owner, [self, image = std::move(image)] { self->deliver(image); });
        });
    }

    void load(const QString& url) override {
        // Without an HTTP service the call ends here, with neither callback.
        if (!http_)
            return;
        std::weak_ptr<void> owner = life_;
        DesktopPictureLoad* self = this;
        http_->getBytes(url, [owner, self](const QByteArray& bytes) {
            // The download can outlast the load that asked for it, so self is used only while its
            // token lives.
            if (owner.lock())
                self->loadBytes(bytes);
        }, Http::Kind::Picture);
    }

private:
    void deliver(const QImage& image) {
        if (image.isNull()) {
            if (onError)
                onError();
        } else if (onComplete) {
            onComplete(image);
        }
    }

    std::shared_ptr<Http> http_;
    std::shared_ptr<QThreadPool> pool_;
    LifeToken life_ = makeLifeToken();
};

} // namespace

DesktopPictures::DesktopPictures(std::shared_ptr<Http> http)
    : http_(std::move(http)), pool_(std::make_shared<QThreadPool>()) {
    // With two workers a small picture can overtake a large one started before it, so loads may
    // complete out of order.
    pool_->setMaxThreadCount(2);
}

DesktopPictures::~DesktopPictures() { pool_->waitForDone(); }

std::unique_ptr<PictureLoad> DesktopPictures::create() {
    return std::make_unique<DesktopPictureLoad>(http_, pool_);
}

QImage DesktopPictures::decode(const QByteArray& encoded) {
    // Empty input gives the same null image as undecodable bytes, which deliver() reports through
    // onError.
    if (encoded.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Painted many times; the premultiplied form is the fast one.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace platform
