#pragma once
// The root of the display tree: 640 x 960 units, shown top-aligned with show-all scaling.
// It routes pointer input to the part under the pointer (press, release, click, over, out, move,
// bubbling up to the stage), runs frame ticks, and carries the app-wide notices (resize, swipe,
// activation) and settings (display rate, gesture mode).

#include "stage/Container.h"

#include <QSize>

namespace stage {

class Tweens;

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
    // The same in stage units: how far down the page the screen reaches (1136 on a 640 x 1136
    // phone, 1422.2 on a 1080 x 2400 one, 960 in a window wider than the page).
    double fullHeightInUnits() const;

    // Pointer input in stage units, as the host or a scripted run delivers it.
    // The target is the part under the pointer (Container::pointerTargetAt), or the stage itself
    // where no part takes input, so stage listeners hear every pointer event. Beside the page's
    // 640-unit column no part is seen, and none takes input: the stage does.
    // - pointerMove: when the target differs from the one the pointer was over, Out (to the old
    //   one, if it still exists) then Over (to the new one); then Move when the point changed.
    // - pointerDown: pointerMove to the point, then Press to the target.
    // - pointerUp: pointerMove to the point, then Release to the target, then Click to it when it
    //   is the very object that took the press.
    // Every pointer event bubbles: the target's listeners, each ancestor's, the stage's.
    // A button shows its held look from a press on it for as long as the pointer stays over it
    // and is down.
    void pointerMove(QPointF p);
    void pointerDown(QPointF p); // moves the pointer there first
    void pointerUp(QPointF p);
    QPointF pointer() const { return pointer_; }
    bool pointerIsDown() const { return down_; }
    // Takes the press under way from the parts: its release gives no Click, and no button shows
    // its held look for it any more. The release still goes to the part under the pointer. Called
    // by a part that turns the press into a gesture of its own (a scroll container's drag).
    void cancelClick();
    // The part under the pointer that would take input there (null where no part does: the
    // stage itself then takes it).
    DisplayObject* pointerTarget(QPointF p) { return inPageColumn(p) ? pointerTargetAt(p) : nullptr; }
    static bool inPageColumn(QPointF p) { return p.x() >= 0 && p.x() < kWidth; }

    // Gesture mode: swipes are recognised from drags and dispatched as Swipe to stage listeners.
    // A swipe is a press and release at least kSwipeDistance units apart along the main axis,
    // within kSwipeMs; its direction is that axis's (pointer events go on as usual).
    static constexpr double kSwipeDistance = 60;
    static constexpr double kSwipeMs = 800;
    bool gestureMode() const { return gestureMode_; }
    void setGestureMode(bool on) { gestureMode_ = on; }
    void swipe(int offsetX, int offsetY); // dispatches a Swipe event

    void activate(); // dispatches Activate

    // A key press (a Qt::Key code, without modifiers): dispatches KeyDown.
    void keyDown(int key);
    // The keys that stand for the system's back action: the phone's back button, and Escape on
    // a desktop.
    static bool isBackKey(int key);

    // Exit with a code: recorded here; the host ends the process.
    void requestExit(int code);
    std::optional<int> exitCode() const { return exitCode_; }
    void setExitHandler(std::function<void(int)> h) { exitHandler_ = std::move(h); }

    // One frame tick, in this order:
    // 1. EnterFrame to every live object with an EnterFrame listener, on the stage or not, in
    //    the order they registered (the stage among them when it listens);
    // 2. every clip on the stage advances (Clip::advanceOnTick), in tree order, parents before
    //    children; a clip built or taken off the stage during this step does not advance now;
    // 3. the tweens update with the clock's time.
    void tick(double nowMs);

    // Objects that listen for EnterFrame register here (the display object does it itself).
    // Held weakly; dead objects and those that stopped listening are dropped.
    void registerFrameListener(const std::shared_ptr<DisplayObject>& o);
    // The tweens that tick() updates (the runtime sets its own).
    void setTweens(Tweens* t) { tweens_ = t; }

    // Dispatches a pointer event at target and bubbles it through its ancestors to the stage.
    void dispatchBubbling(Event& e, DisplayObject* target);

private:
    QSize screen_{640, 1136};
    QPointF pointer_;
    bool down_ = false;
    std::weak_ptr<DisplayObject> pressed_; // target of the last press
    const DisplayObject* pressedRaw_ = nullptr;
    std::weak_ptr<DisplayObject> over_;    // part the pointer is over
    std::weak_ptr<DisplayObject> held_;    // button pressed, shown held while the pointer is on it
    QPointF downAt_;
    double downMs_ = 0;
    Tweens* tweens_ = nullptr;
    std::vector<std::shared_ptr<DisplayObject>> scratch_; // reused by tick()
    DisplayObject* routeTarget(QPointF p);
    static void collectClips(Container& c, std::vector<std::shared_ptr<DisplayObject>>& out);
    void updateHeld(DisplayObject* target);
    bool gestureMode_ = false;
    std::optional<int> exitCode_;
    std::function<void(int)> exitHandler_;
    std::vector<std::weak_ptr<DisplayObject>> frameListeners_;
};

} // namespace stage
