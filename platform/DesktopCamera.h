#pragma once
// The camera of this desktop build, through QtMultimedia: supported where the machine has a
// video input. Launching opens a small capture window with a viewfinder, a button that takes
// the still and one that cancels; the photo is handed over as JPEG bytes.

#include "platform/Camera.h"

namespace platform {

class DesktopCamera : public Camera {
public:
    bool supported() const override;
    std::unique_ptr<CameraHandle> open() override;
};

} // namespace platform
