#pragma once
// A clipping window over a strip that is dragged beneath it: a rectangle of a given size at the
// window's origin through which the strip is seen, and which takes the presses on the visible
// strip (the strip's own parts then take none there). It draws nothing of its own; in its
// non-bitmap mode, the only one it has, it clips the live strip and keeps no cached picture of
// it, so a refresh only makes sure the clip is still the strip's.

#include "stage/Container.h"

#include <memory>

namespace stage {
class Shape;
}

namespace schedule {

class ClippingWindow : public stage::Container {
public:
    // A window of width × height over `target` (a sibling of the window, or any part drawn in
    // the same place).
    ClippingWindow(double width, double height, std::shared_ptr<stage::DisplayObject> target);
    ~ClippingWindow() override;

    double windowWidth() const { return width_; }
    double windowHeight() const { return height_; }
    std::shared_ptr<stage::DisplayObject> target() const { return target_.lock(); }

    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool on) { smoothing_ = on; }
    bool bitmapMode() const { return false; }

    // Called on each frame tick of a drag.
    void refresh();
    int refreshes() const { return refreshes_; }

private:
    double width_, height_;
    std::weak_ptr<stage::DisplayObject> target_;
    std::shared_ptr<stage::Shape> clip_;
    bool smoothing_ = true;
    int refreshes_ = 0;
};

} // namespace schedule
