#pragma once
// A touch-scroll container: one content object seen through a rectangular window (the mask) at
// the container's (0, 0), moved by dragging a finger across it.
//
// Touch. A press on the content or on the window's background (see virtual background) is
// tracked with stage-wide Move and Release listeners, so the finger may leave the window. While
// the finger stays within the hold area of where it went down, nothing moves and the press is
// the parts' own: a tap on a button inside the content clicks it. Once it travels further along
// the scroll direction, the press becomes a drag: the stage is told to cancel its click (the
// button under the finger gets its release but no click, and loses its held look) and the
// content follows the finger. A press that first travels further across the scroll direction
// than along it is left to the other handlers (a sideways swipe) and never scrolls. On release
// the content keeps the finger's speed and glides to a stop with the easing curve; past either
// end of its range it is held back (it moves by less than the finger, never more than a third
// of the window) and springs back to the end. A press on a content that is still moving fast
// stops it where it is and does not count as a tap.
//
// Range. The content's origin rests at the window's top left (scroll position 0 %); it can move
// up until its far edge (its measured bounds, plus the scroll space) meets the window's bottom
// (100 %). A content shorter than the window does not scroll, but still springs back.
//
// Time. Motion runs on frame ticks and is computed from the runtime clock's time, so a stepped
// clock gives the same path every run; the container listens for ticks only while something
// moves.
//
// The settings, and what each does:
// - content: the object scrolled; it becomes the container's top child, masked by the window,
//   placed at (0, 0). Giving the same content again changes nothing; another one replaces it.
// - virtual background (default on): an invisible window-sized area beneath the content takes
//   the presses that hit no part of the content (gaps, the space below a short content), so the
//   whole window can be dragged. Off: only the content's drawn parts start a drag.
// - orientation (default vertical): the axis that drags move (horizontal, or both at once).
// - easing (default strong ease-out): the curve of the glide after a release and of the spring
//   back.
// - scroll space (default 0): extra units after the content's far edge that it can scroll past.
// - animation interval (default 1): frame ticks per step of the motion; 2 moves the content on
//   every other tick (the pace stays the same, since steps follow the clock).
// - blur effect (default off) and less-blur speed (default 15): with the effect on, the content
//   is blurred along the scroll axis by its speed (units per 60th of a second, at most 24) while
//   it moves; when it slows down, the blur falls back by the less-blur speed in percent of itself
//   per step (1 to 100) and is removed below half a unit.
// - scroll positions in percent (vertical, horizontal): setting one stops any motion and puts the
//   content at that point of its range at once (0 the start, 100 the end; clamped).
// - touch scrolling (default on): whether drags scroll at all.
// - mouse scrolling (default off) and mouse-wheel speed (default 2): with mouse scrolling on,
//   wheel() moves the content by the wheel speed times 20 units per notch along the main axis
//   (vertical, for both axes), within its range. Off, the wheel speed is kept but does nothing.
// - bitmap mode (default normal): normal places the content at its exact, fractional position on
//   every step (the smoothest motion); strong keeps it on whole units, so its cached text and
//   picture pixmaps are drawn without resampling (crisper, cheaper frames for large content).
// - stick-touch (default off): on, the content sticks to the finger, moving exactly by its travel
//   at every pointer move; off, it follows softly, closing half of the gap every 40 ms, which
//   calms a shaky finger and catches up once the finger rests.
// - hold area (default 7): how many units the finger may travel before a press becomes a drag.
// - mask width and height (default 640 x 960): the window's size.

#include "stage/Container.h"
#include "stage/Tween.h"

#include <algorithm>
#include <array>
#include <vector>

namespace stage {

class Shape;
class Stage;

class TouchScroll : public Container {
public:
    enum class Orientation { Vertical, Horizontal, Both };
    enum class BitmapMode { Normal, Strong };

    static constexpr double kDefaultMaskWidth = 640;
    static constexpr double kDefaultMaskHeight = 960;
    static constexpr double kFollowHalfLifeMs = 40;  // soft follow (stick-touch off)
    static constexpr double kGlideMs = 1000;         // the glide after a flick
    static constexpr double kSpringMs = 450;         // back to an end
    static constexpr double kMinFlickSpeed = 0.05;   // units per ms; slower releases just stop
    static constexpr double kCatchSpeed = 0.1;       // a press stops motion faster than this
    static constexpr double kVelocityWindowMs = 100; // the release speed is measured over it
    static constexpr double kMaxBlur = 24;
    static constexpr double kWheelUnits = 20;        // per notch, times the wheel speed

    TouchScroll();
    ~TouchScroll() override;

    void setContent(const DisplayObjectPtr& content);
    const DisplayObjectPtr& content() const { return content_; }

    void setVirtualBackground(bool on);
    bool virtualBackground() const { return virtualBackground_; }
    void setOrientation(Orientation o);
    Orientation orientation() const { return orientation_; }
    void setEasing(Transition t) { easing_ = t; }
    Transition easing() const { return easing_; }
    void setScrollSpace(double units) { scrollSpace_ = std::max(0.0, units); }
    double scrollSpace() const { return scrollSpace_; }
    void setAnimationInterval(int frames) { animationInterval_ = std::max(1, frames); }
    int animationInterval() const { return animationInterval_; }
    void setBlurEffect(bool on);
    bool blurEffect() const { return blurEffect_; }
    void setLessBlurSpeed(double percent) { lessBlurSpeed_ = std::clamp(percent, 1.0, 100.0); }
    double lessBlurSpeed() const { return lessBlurSpeed_; }
    void setVerticalScrollPercent(double percent) { setScrollPercent(1, percent); }
    double verticalScrollPercent() const { return scrollPercent(1); }
    void setHorizontalScrollPercent(double percent) { setScrollPercent(0, percent); }
    double horizontalScrollPercent() const { return scrollPercent(0); }
    void setMouseWheelSpeed(double s) { wheelSpeed_ = s; }
    double mouseWheelSpeed() const { return wheelSpeed_; }
    void setMouseScrolling(bool on) { mouseScrolling_ = on; }
    bool mouseScrolling() const { return mouseScrolling_; }
    void setTouchScrolling(bool on);
    bool touchScrolling() const { return touchScrolling_; }
    void setBitmapMode(BitmapMode m);
    BitmapMode bitmapMode() const { return bitmapMode_; }
    void setStickTouch(bool on) { stickTouch_ = on; }
    bool stickTouch() const { return stickTouch_; }
    void setHoldArea(double units) { holdArea_ = std::max(0.0, units); }
    double holdArea() const { return holdArea_; }
    void setMaskWidth(double w);
    void setMaskHeight(double h);
    double maskWidth() const { return maskW_; }
    double maskHeight() const { return maskH_; }

    // Turns of the mouse wheel over the window (positive: away from the user, which shows what
    // lies above). Does nothing while mouse scrolling is off.
    void wheel(double notches);

    // How far the content can move along an axis (0 x, 1 y), in units; 0 when it fits.
    double scrollRange(int axis) const;
    bool isDragging() const { return dragging_; }
    bool isMoving() const; // gliding, springing back or following the finger

private:
    struct Segment {
        double from, to, startMs, durationMs;
    };

    void onPress(Event& e);
    void onMove(Event& e);
    void onRelease(Event& e);
    void step();

    void startTracking(Stage& s, QPointF stagePos);
    void endTracking();
    bool trackedStageAlive() const;
    void settle(QPointF velocity, bool dragged);
    void stopMotion();
    void finishMotion();
    void startFrames();
    void stopFramesWhenIdle();
    void place(QPointF p);
    void syncFromContent();
    void clearBlur();
    void redrawWindow();
    bool scrolls(int axis) const;
    double minPos(int axis) const { return -scrollRange(axis); }
    double heldBack(int axis, double target) const;
    void setScrollPercent(int axis, double percent);
    double scrollPercent(int axis) const;
    QPointF releaseVelocity() const;
    static double now();

    DisplayObjectPtr content_;
    std::shared_ptr<Shape> window_;     // the mask
    std::shared_ptr<Shape> background_; // the virtual background

    bool virtualBackground_ = true;
    Orientation orientation_ = Orientation::Vertical;
    Transition easing_ = Transition::StrongOut;
    double scrollSpace_ = 0;
    int animationInterval_ = 1;
    bool blurEffect_ = false;
    double lessBlurSpeed_ = 15;
    double wheelSpeed_ = 2;
    bool mouseScrolling_ = false;
    bool touchScrolling_ = true;
    BitmapMode bitmapMode_ = BitmapMode::Normal;
    bool stickTouch_ = false;
    double holdArea_ = 7;
    double maskW_ = kDefaultMaskWidth, maskH_ = kDefaultMaskHeight;

    QPointF exact_;  // the content's place before any rounding of the strong bitmap mode
    QPointF placed_; // what was last given to the content, to notice moves made by others

    // The press being tracked.
    bool tracking_ = false;
    bool dragging_ = false;
    Stage* trackedStage_ = nullptr;
    std::weak_ptr<DisplayObject> trackedStageRef_;
    bool trackedStageOwned_ = false;
    QPointF pressLocal_;
    QPointF dragStart_;   // the content's place when the drag began
    QPointF followGoal_;  // where the soft follow is heading
    struct Sample {
        double ms;
        QPointF at;
    };
    std::vector<Sample> samples_;

    // Motion after a release, per axis: segments run one after the other.
    std::array<std::vector<Segment>, 2> motion_;
    bool framesOn_ = false;
    int frameCount_ = 0;
    double lastStepMs_ = 0;
    QPointF lastStepAt_;
    double speed_ = 0; // units per ms at the last step
    double blurAmount_ = 0;
};

using TouchScrollPtr = std::shared_ptr<TouchScroll>;

} // namespace stage
