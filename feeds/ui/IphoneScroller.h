#pragma once
// An inertial scroller: one content clip seen through a fixed window and moved up and down by
// touch. A press that travels more than `scrollRatio` units drags the content with the finger
// (by the square root of the distance past either end); a release hands it the finger's movement
// of the last frame tick, which friction wears down by 5 % a tick; content resting past an end
// springs back; a thin bar at the window's right edge shows the position while the content moves.
//
// Every constant is per frame tick, so the motion follows the display rate. Only the content's y
// is ever moved. The scroller listens for presses and frame ticks from the first time it is put
// on the stage until it is taken off it, for good.
//
// A press tracks the pointer with stage-wide move and release handlers, but only when no part
// (this scroller from a press not yet released, or any other) has a stage-wide move handler at
// that moment; otherwise the press moves nothing.

#include "stage/Clip.h"

#include <QPointF>

#include <memory>

namespace stage {
class Shape;
class Stage;
}

namespace feeds {

class IphoneScroller : public stage::Clip {
public:
    static constexpr double kScrollRatio = 10;  // the drag threshold, in units
    static constexpr double kFriction = 0.95;   // coasting speed kept per tick
    static constexpr double kSpring = 0.8;      // gap kept per tick by the top and short springs
    static constexpr double kBottomPull = 0.2;  // gap closed per tick by the bottom spring
    static constexpr double kBarInset = 10;     // the bar's clip lies this far left of the edge
    static constexpr double kBarFade = 0.1;     // opacity gained or lost per tick

    // The content becomes the scroller's child at its own place; nothing runs until the scroller
    // is put on the stage.
    IphoneScroller(std::shared_ptr<stage::DisplayObject> content, double widthView, double heightView);
    ~IphoneScroller() override;

    // Vertical behaviour: off, the scroller neither drags, coasts nor springs, and draws no bar.
    bool v = true;

    // The steps, public so that tests can name what they exercise.
    void init();
    void handleMouseDown(stage::Event& e);
    void handleMouseMove(stage::Event& e);
    void handleMouseUp(stage::Event& e);
    void handleEnterFrame(stage::Event& e);
    void destroy();

    const std::shared_ptr<stage::DisplayObject>& content() const { return content_; }
    double widthView() const { return widthView_; }
    double heightView() const { return heightView_; }
    double coastingSpeed() const { return inertia; }
    bool dragging() const { return isDragging; }
    // Whether this scroller has its stage-wide move and release handlers registered.
    bool followsPointer() const;
    const std::shared_ptr<stage::Shape>& mask() const { return mask_mc; }
    const std::shared_ptr<stage::Clip>& bar() const { return scrollV; }
    // The bar's drawn length (0: nothing drawn).
    double barLength() const { return barLength_; }

protected:
    void onStageChanged(bool nowOnStage) override;

private:
    void createMask();
    void createScrolls();
    void checkIsDragging();
    void drawBar();
    void showBarAt();
    double pointerY(QPointF stagePos) const;
    void dropStageHandlers();

    std::shared_ptr<stage::DisplayObject> content_;
    double widthView_, heightView_;
    double scrollRatio = kScrollRatio;
    bool isDragging = false;
    bool initDone_ = false;
    bool destroyed_ = false;
    // Only the vertical parts of the points are used.
    QPointF firstP, firstPanelP, lastP, diff;
    double inertia = 0; // units per tick, positive downwards
    double min = 0, max = 0;
    double totalY = 0;
    std::shared_ptr<stage::Shape> mask_mc;
    std::shared_ptr<stage::Clip> scrollV;
    std::shared_ptr<stage::Shape> barShape_;
    double barLength_ = 0;
    // The stage that holds this scroller's stage-wide handlers, while it holds them.
    std::weak_ptr<stage::DisplayObject> handlerStage_;
};

} // namespace feeds
