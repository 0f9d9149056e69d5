#pragma once
// The camera, the photo library and picture loads with scripted outcomes, handing over fixture
// images. Every notice comes through the pending completions, and only to a handle that still
// lives and has the notice set when it runs.

#include "platform/Camera.h"
#include "platform/Later.h"
#include "platform/PhotoLibrary.h"
#include "platform/Pictures.h"
#include "platform/testing/Pending.h"

#include <QColor>

#include <deque>
#include <optional>
#include <vector>

namespace platform {
class Http;
}

namespace platform::testing {

// Encoded fixture images made in memory: a w x h picture of one colour.
QByteArray pngBytes(int width, int height, QColor colour = Qt::red);
QByteArray jpegBytes(int width, int height, QColor colour = Qt::red);

class FakeCamera : public Camera {
public:
    explicit FakeCamera(std::shared_ptr<Pending> pending, bool supported = true)
        : state_(std::make_shared<State>(State{std::move(pending), supported, {}, 0})) {}

    void setSupported(bool s) { state_->supported = s; }
    // Outcomes of the next launches, in order: an image handed over (empty bytes: none), or a
    // cancel. A launch with no outcome left stays open and gives nothing.
    void willCapture(const QByteArray& image) { state_->outcomes.push_back(image); }
    void willCancel() { state_->outcomes.push_back(std::nullopt); }
    int launches() const { return state_->launches; }

    bool supported() const override { return state_->supported; }
    std::unique_ptr<CameraHandle> open() override;

    struct State {
        std::shared_ptr<Pending> pending;
        bool supported;
        std::deque<std::optional<QByteArray>> outcomes;
        int launches;
    };

private:
    std::shared_ptr<State> state_; // shared with the handles, which may outlive the camera
};

class FakePhotoLibrary : public PhotoLibrary {
public:
    explicit FakePhotoLibrary(std::shared_ptr<Pending> pending)
        : state_(std::make_shared<State>()) { state_->pending = std::move(pending); }

    void setSupports(bool browse, bool add) { state_->browse = browse, state_->add = add; }
    // Outcomes of the next browses, in order; a browse with none left stays open.
    void willSelect(const QByteArray& image) { state_->browses.push_back({Kind::Select, image}); }
    void willCancel() { state_->browses.push_back({Kind::Cancel, {}}); }
    void willFail() { state_->browses.push_back({Kind::Error, {}}); }
    // Whether adds fail (error notice) or complete (the default).
    void setAddsFail(bool fail) { state_->addsFail = fail; }

    int browseCount() const { return state_->browseCount; }
    const std::vector<QImage>& added() const { return state_->added; } // every picture asked to be added

    bool supportsBrowseForImage() const override { return state_->browse; }
    bool supportsAddBitmap() const override { return state_->add; }
    std::unique_ptr<PhotoLibraryHandle> open() override;

    enum class Kind { Select, Cancel, Error };
    struct Outcome {
        Kind kind;
        QByteArray image;
    };
    struct State {
        std::shared_ptr<Pending> pending;
        bool browse = true, add = true, addsFail = false;
        std::deque<Outcome> browses;
        int browseCount = 0;
        std::vector<QImage> added;
    };

private:
    std::shared_ptr<State> state_;
};

// Decodes for real (the desktop decoder) but completes through the pending completions; a
// picture from an address comes through the given HTTP service.
class FakePictures : public Pictures {
public:
    FakePictures(std::shared_ptr<Pending> pending, std::shared_ptr<Http> http)
        : pending_(std::move(pending)), http_(std::move(http)) {}
    std::unique_ptr<PictureLoad> create() override;

private:
    std::shared_ptr<Pending> pending_;
    std::shared_ptr<Http> http_;
};

} // namespace platform::testing
