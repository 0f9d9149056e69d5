#pragma once
// The thin rounded bar that shows where a kinetic scroll area's item stands on one axis. It lies
// in the area's parent, directly below the area: the vertical one inside the area's right edge,
// the horizontal one along the inside of its bottom edge. Invisible at rest, every move of the
// item shows it at half opacity and it fades out within about 52 ms; beyond an end of the range
// it shortens by the overshoot times its squeeze factor.

#include "stage/Shape.h"
#include "stage/Timer.h"

namespace feeds {

class KineticScrollArea;

class KineticScrollThumb : public stage::Shape {
public:
    static constexpr double MARGINS = 5;
    static constexpr double WIDTH = 10;
    static constexpr double MIN_INIT_HEIGHT = 35;
    static constexpr double MIN_HEIGHT = 5;
    static constexpr double ALPHA_1 = 0.5;
    static constexpr double kFadeStep = 0.04;
    static constexpr double kFadeMs = 4;

    // Takes its initial place and length from the area (its position, size and item) at once,
    // at opacity 0. axis: KineticScrollArea::VERTICAL or HORIZONTAL.
    KineticScrollThumb(const KineticScrollArea& area, int axis, double scrunchFactor);

    int axis() const { return type_; }
    double scrunchFactor() const { return scrunch_; }
    double initHeight() const { return initHeight_; }
    double initX() const { return initX_; }
    double initY() const { return initY_; }

    // The item's position fraction on the thumb's axis: 0 at the zero position, 1 at the end,
    // below 0 beyond the start, above 1 beyond the end. Shows the thumb, sizes and places it.
    void setPercent(double q);
    // At half opacity, fading from there.
    void show();
    bool fading() const { return fade_.running(); }

    // The capsule's length along the axis (at least MIN_HEIGHT); drawing, not scaling.
    double length() const { return length_; }
    void setLength(double h);
    // The initial length: at least MIN_INIT_HEIGHT; draws the thumb at it.
    void setInitHeight(double h);

private:
    void fadeStep();

    const KineticScrollArea* area_; // the area owns the thumb's place in the tree and outlives it
    int type_;
    double scrunch_;
    double initX_ = 0, initY_ = 0;
    double initHeight_ = MIN_INIT_HEIGHT;
    double length_ = 0;
    double opacity_ = 0;
    stage::IntervalTimer fade_;
};

} // namespace feeds
