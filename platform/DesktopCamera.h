#pragma once
// The camera of this desktop build, through QtMultimedia: supported where the machine has a
// video input. Launching opens a small capture window with a viewfinder, a button that takes
// the still and one that cancels; the photo is handed over as JPEG bytes.
//
// In a scripted run no window opens and the camera is supported on every machine: the run's
// `capture` steps stand in for it, handing over a file's bytes as the photo or cancelling.
//
// QtMultimedia is linked only when a real camera is first asked about: the capture window lives
// in the module dugby-camera (modules/CameraCapture.cpp). Without it there is no camera.

#include "platform/Camera.h"
#include "platform/ScriptedAnswers.h"

namespace platform {

class DesktopCamera : public Camera {
public:
    explicit DesktopCamera(bool scripted = false);

    bool supported() const override;
    std::unique_ptr<CameraHandle> open() override;
    bool capturing() const override { return state_->answers.waiting(); }

    // Scripted runs: the answer to the capture open now, or else to the next one (a file's path,
    // or none: cancelled). False when the camera is not scripted.
    bool answer(ScriptedAnswers::Answer a);

    struct State {
        bool scripted = false;
        ScriptedAnswers answers;
    };

private:
    std::shared_ptr<State> state_;
};

} // namespace platform
