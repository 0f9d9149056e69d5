#pragma once
// The root of the display tree: 640 x 960 units, shown top-aligned with show-all scaling.
// It routes pointer input to the part under the pointer (press, release, click, over, out, move,
// bubbling up to the stage), runs frame ticks, and carries the app-wide notices (resize, swipe,
// activation) and settings (display rate, gesture mode).

#include "stage/Container.h"

#include <QSize>

namespace stage {

class Stage : public Container {
public:
    static constexpr double kWidth = 640;
    static constexpr double kHeight = 960;

    Stage();
    ~Stage() override;

    // The screen (window) in pixels; the stage is scaled by min(w / 640, h / 960), top-aligned and
    // centred horizontally. What lies beyond the stage rectangle is drawn too.
    QSize screenSize() const { return screen_; }
    void setScreenSize(QSize pixels); // dispatches Resize to stage listeners when it changes
    double scale() const;
    QPointF stageOrigin() const;              // where stage (0,0) falls on the screen, in pixels
    QPointF screenToStage(QPointF px) const;
    // The screen's full height in pixels (a 640 x 1136 phone reports 1136).
    int fullScreenHeight() const { return screen_.height(); }

    // Pointer input in stage units, as the host or a scripted run delivers it.
    void pointerMove(QPointF p);
    void pointerDown(QPointF p); // moves the pointer there first
    void pointerUp(QPointF p);
    QPointF pointer() const { return pointer_; }
    bool pointerIsDown() const { return down_; }
    // The part under the pointer that would take input there.
    DisplayObject* pointerTarget(QPointF p) { return pointerTargetAt(p); }

    // Gesture mode: swipes are recognised from drags and dispatched as Swipe to stage listeners.
    bool gestureMode() const { return gestureMode_; }
    void setGestureMode(bool on) { gestureMode_ = on; }
    void swipe(int offsetX, int offsetY); // dispatches a Swipe event

    void activate(); // dispatches Activate

    // Exit with a code: recorded here; the host ends the process.
    void requestExit(int code);
    std::optional<int> exitCode() const { return exitCode_; }
    void setExitHandler(std::function<void(int)> h) { exitHandler_ = std::move(h); }

    // One frame tick: EnterFrame to every listening object, playing clips on the stage advance
    // (in tree order), then tweens update.
    void tick(double nowMs);

    // Objects that listen for EnterFrame register here (the display object does it itself).
    void registerFrameListener(const std::shared_ptr<DisplayObject>& o);

    // Dispatches a pointer event at target and bubbles it through its ancestors to the stage.
    void dispatchBubbling(Event& e, DisplayObject* target);

private:
    QSize screen_{640, 1136};
    QPointF pointer_;
    bool down_ = false;
    std::weak_ptr<DisplayObject> pressed_; // target of the last press
    std::weak_ptr<DisplayObject> over_;    // part the pointer is over
    QPointF downAt_;
    bool gestureMode_ = false;
    std::optional<int> exitCode_;
    std::function<void(int)> exitHandler_;
    std::vector<std::weak_ptr<DisplayObject>> frameListeners_;
};

} // namespace stage
