/*
 * Hands one still image to a handle's callbacks, from a capture dialog that a module supplies or,
 * in a scripted run, from an answer given to the camera. The camera and the handles it opens share
 * one State, so that answer reaches the handle that launched, and the State lives on if a handle
 * outlasts the camera.
 */
#include "platform/DesktopCamera.h"
#include "platform/Later.h"

#include "platform/Modules.h"

#include <QDialog>
#include <QFile>
#include <QPointer>

#include <functional>

namespace platform {

namespace {

// The multimedia module (modules/CameraCapture.cpp), loaded when a real camera is first asked
// about: a scripted run never loads it.
constexpr const char* kModule = "dugby-camera";
using HasInputEntry = bool (*)();
using CaptureEntry = QDialog* (*)(const std::function<void(const QByteArray&)>*, const std::function<void()>*);

class DesktopCameraHandle : public CameraHandle {
public:
    explicit DesktopCameraHandle(std::shared_ptr<DesktopCamera::State> state) : state_(std::move(state)) {}
    // dialog_ turns null by itself once the dialog is destroyed, so this deletes only a window
    // that is still there. The lambdas given to the module capture this and must not be called
    // after the handle is gone.
    ~DesktopCameraHandle() override { delete dialog_.data(); }

    void launch() override {
        if (state_->scripted) {
            state_->answers.open(life_, [this](const ScriptedAnswers::Answer& a) { scriptedAnswer(a); });
            return;
        }
        if (dialog_)
            return;
        const auto capture = reinterpret_cast<CaptureEntry>(moduleFunction(kModule, "dugby_camera_capture"));
        if (!capture)
            return;
        // The callback is looked up when the notice comes, so one set or replaced after launch()
        // still counts.
        const std::function<void(const QByteArray&)> taken = [this](const QByteArray& jpeg) {
            if (onComplete)
                onComplete(jpeg);
        };
        const std::function<void()> cancelled = [this] {
            if (onCancel)
                onCancel();
        };
        dialog_ = capture(&taken, &cancelled);
    }

private:
    // A file stands for the photo taken: its bytes are handed over as they are (a file that
    // cannot be read hands over none).
    void scriptedAnswer(const ScriptedAnswers::Answer& a) {
        if (!a) {
            if (onCancel)
                onCancel();
            return;
        }
        QFile file(*a);
        QByteArray bytes;
        // The size is tested before reading, to keep a huge file out of memory. A missing,
        // unreadable or over-long file leaves bytes empty, and onComplete is still the callback
        // used, not onCancel.
        if (file.size() <= kMaxPhotoBytes && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (onComplete)
            onComplete(bytes);
    }

    static constexpr qint64 kMaxPhotoBytes = 64 * 1024 * 1024;

    std::shared_ptr<DesktopCamera::State> state_;
    QPointer<QDialog> dialog_;
    LifeToken life_ = makeLifeToken();
};

} // namespace

DesktopCamera::DesktopCamera(bool scripted) : state_(std::make_shared<State>()) { state_->scripted = scripted; }

bool DesktopCamera::supported() const {
    if (state_->scripted)
        return true;
    const auto hasInput = reinterpret_cast<HasInputEntry>(moduleFunction(kModule, "dugby_camera_has_input"));
    return hasInput && hasInput();
}

std::unique_ptr<CameraHandle> DesktopCamera::open() { return std::make_unique<DesktopCameraHandle>(state_); }

bool DesktopCamera::answer(ScriptedAnswers::Answer a) {
    if (!state_->scripted)
        return false;
    state_->answers.answer(std::move(a));
    return true;
}

} // namespace platform
