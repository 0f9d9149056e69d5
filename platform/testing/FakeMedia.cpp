/*
 * Plays the camera, the photo library and picture loading from scripts that a test sets up. A
 * handle shares its service's state, takes the next outcome from the front of a queue when it is
 * started, and posts the notice to the pending completions under its own life token. Picture loads
 * decode real bytes instead, and can fetch them through the HTTP service first.
 */
#include "platform/testing/FakeMedia.h"
#include "platform/DesktopPictures.h"
#include "platform/Http.h"

#include <QBuffer>

namespace platform::testing {

namespace {

QByteArray encoded(int w, int h, QColor colour, const char* format) {
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before it is encoded.
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class FakeCameraHandle : public CameraHandle {
public:
    explicit FakeCameraHandle(std::shared_ptr<FakeCamera::State> state) : state_(std::move(state)) {}

    void launch() override {
        // An unsupported launch is not counted and uses up no outcome.
        if (!state_->supported)
            return;
        ++state_->launches;
        if (state_->outcomes.empty())
            return;
        // Taken at launch, not at delivery, so two launches made before the queue runs get the
        // first and second outcomes in that order.
        auto outcome = state_->outcomes.front();
        state_->outcomes.pop_front();
        state_->pending->post(life_, [this, outcome] {
            // Tests whether there is a value, not whether it has bytes: an empty picture still
            // completes, and only nullopt cancels.
            if (outcome) {
                if (onComplete)
                    onComplete(*outcome);
            } else if (onCancel) {
                onCancel();
            }
        });
    }

private:
    std::shared_ptr<FakeCamera::State> state_;
    LifeToken life_ = makeLifeToken();
};

class FakePhotoLibraryHandle : public PhotoLibraryHandle {
public:
    explicit FakePhotoLibraryHandle(std::shared_ptr<FakePhotoLibrary::State> state) : state_(std::move(state)) {}

    void browseForImage() override {
        // Counted even when no outcome is left. After willSelect() and willCancel(), the first
        // browse selects, the second cancels and the third stays open, with a count of 3.
        ++state_->browseCount;
        if (state_->browses.empty())
            return;
        const auto outcome = state_->browses.front();
        state_->browses.pop_front();
        state_->pending->post(life_, [this, outcome] {
            switch (outcome.kind) {
            case FakePhotoLibrary::Kind::Select:
                if (onSelect)
                    onSelect(outcome.image);
                break;
            case FakePhotoLibrary::Kind::Cancel:
                if (onCancel)
                    onCancel();
                break;
            case FakePhotoLibrary::Kind::Error:
                if (onError)
                    onError(QStringLiteral("browse failed"));
                break;
            }
        });
    }

    void addBitmap(const QImage& image) override {
        state_->added.push_back(image);
        // Read now, so a later setAddsFail() does not change an add already queued. The picture is
        // recorded above even when the add will fail.
        const bool fail = state_->addsFail;
        state_->pending->post(life_, [this, fail] {
            if (fail) {
                if (onError)
                    onError(QStringLiteral("add failed"));
            } else if (onComplete) {
                onComplete();
            }
        });
    }

private:
    std::shared_ptr<FakePhotoLibrary::State> state_;
    LifeToken life_ = makeLifeToken();
};

class FakePictureLoad : public PictureLoad {
public:
    FakePictureLoad(std::shared_ptr<Pending> pending, std::shared_ptr<Http> http)
        : pending_(std::move(pending)), http_(std::move(http)) {}

    void loadBytes(const QByteArray& bytes) override {
        // Decoding happens at once and only the notice waits; bytes that give no picture arrive as
        // a null image and lead to onError.
        const QImage image = DesktopPictures::decode(bytes);
        pending_->post(life_, [this, image] {
            if (image.isNull()) {
                if (onError)
                    onError();
            } else if (onComplete) {
                onComplete(image);
            }
        });
    }

    void load(const QString& url) override {
        if (!http_)
            return;
        // The completion belongs to the HTTP service and may run after this load is gone, so the
        // load's own token is checked before this is used. The decoded picture then takes a second
        // turn through the queue.
        std::weak_ptr<void> owner = life_;
        http_->getBytes(url, [this, owner](const QByteArray& bytes) {
            if (owner.lock())
                loadBytes(bytes);
        }, Http::Kind::Picture);
    }

private:
    std::shared_ptr<Pending> pending_;
    std::shared_ptr<Http> http_;
    LifeToken life_ = makeLifeToken();
};

} // namespace

QByteArray pngBytes(int w, int h, QColor colour) { return encoded(w, h, colour, "PNG"); }
QByteArray jpegBytes(int w, int h, QColor colour) { return encoded(w, h, colour, "JPEG"); }

std::unique_ptr<CameraHandle> FakeCamera::open() { return std::make_unique<FakeCameraHandle>(state_); }

std::unique_ptr<PhotoLibraryHandle> FakePhotoLibrary::open() {
    return std::make_unique<FakePhotoLibraryHandle>(state_);
}

std::unique_ptr<PictureLoad> FakePictures::create() { return std::make_unique<FakePictureLoad>(pending_, http_); }

} // namespace platform::testing
