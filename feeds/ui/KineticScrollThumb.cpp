/*
 * Draws a bar whose length and place follow the numbers it reads back from its area through
 * axis(). The fraction given to setPercent() picks the case and the spot on the track, while the
 * shortening beyond an end comes from the item's real overshoot. Each such call also restarts the
 * fade from half opacity.
 */
#include "feeds/ui/KineticScrollThumb.h"

#include "feeds/ui/KineticScrollArea.h"

#include <algorithm>

namespace feeds {

KineticScrollThumb::KineticScrollThumb(const KineticScrollArea& area, int axis, double scrunchFactor)
    : area_(&area), type_(axis), scrunch_(scrunchFactor), fade_(kFadeMs, [this] { fadeStep(); }) {
    setAlpha(0);
    const double w = area.areaWidth(), h = area.areaHeight();
    const KineticScrollArea::Axis a = area.axis(axis);
    // Content that fits (or has no length yet) gets a thumb as long as the whole track.
    const double track = a.A - 2 * MARGINS;
    // An area of 300 over an item of 900 gives 300 * (300 / 900) = 100.
    const double initial = a.S > a.A ? a.A * (a.A / a.S) : track;
    if (axis == KineticScrollArea::VERTICAL) {
        initX_ = area.x() + w - (WIDTH + MARGINS);
        initY_ = area.y() + MARGINS;
    } else {
        initX_ = area.x() + MARGINS;
        initY_ = area.y() + h - MARGINS;
        setRotation(270); // the length runs right from x, the thickness up from y
    }
    setPosition(initX_, initY_);
    setInitHeight(initial);
}

void KineticScrollThumb::setInitHeight(double h) {
    initHeight_ = std::max(h, MIN_INIT_HEIGHT);
    setLength(initHeight_);
}

void KineticScrollThumb::setLength(double h) {
    const double drawn = std::max(h, MIN_HEIGHT);
    if (drawn == length_ && !graphics().empty())
        return;
    length_ = drawn;
    const double w = WIDTH, l = length_;
    const double cx = WIDTH / 8, cy = MIN_HEIGHT / 8, mx = WIDTH / 2, my = MIN_HEIGHT / 2;
    stage::Graphics& g = graphics();
    g.clear();
    g.beginFill(0x000000);
    g.moveTo(0, my);
    g.curveTo(cx, cy, mx, 0);
    g.curveTo(w - cx, cy, w, my);
    g.lineTo(w, l - my);
    g.curveTo(w - cx, l - cy, mx, l);
    g.curveTo(cx, l - cy, 0, l - my);
    g.lineTo(0, my);
    g.endFill();
}

void KineticScrollThumb::setPercent(double q) {
    show();
    const KineticScrollArea::Axis a = area_->axis(type_);
    const bool vertical = type_ == KineticScrollArea::VERTICAL;
    const double init = vertical ? initY_ : initX_;
    double at;
    if (q < 0) {
        // With an initial length of 100, an overshoot of 40 and a factor of 0.7 the bar shrinks to
        // 72.
        setLength(initHeight_ - (a.p - a.z) * scrunch_);
        at = init;
    } else if (q > 1) {
        setLength(initHeight_ + (a.p - a.end()) * scrunch_);
        // Uses length_ as clamped by setLength(), so the bar's far end stays on the margin however
        // short it gets.
        at = init + a.A - 2 * MARGINS - length_;
    } else {
        setLength(initHeight_);
        // For A = 300 and a length of 100, q = 0.25 moves the bar 47.5 and q = 1 moves it 190,
        // where it ends at 290.
        at = init + (a.A - 2 * MARGINS) * q - initHeight_ * q;
    }
    if (vertical)
        setY(at);
    else
        setX(at);
}

void KineticScrollThumb::show() {
    fade_.stop();
    opacity_ = ALPHA_1;
    setAlpha(opacity_);
    fade_.start();
}

void KineticScrollThumb::fadeStep() {
    opacity_ -= kFadeStep;
    // Twelve steps bring 0.5 down to 0.02 and the thirteenth to -0.02, hence the clamp.
    setAlpha(std::max(0.0, opacity_));
    if (opacity_ <= 0)
        fade_.stop();
}

} // namespace feeds
