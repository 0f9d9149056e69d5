// The touch-scroll container: drags within the range, held back and sprung back past its ends,
// flicks, taps that stay the parts' own, and the settings that change what a touch does.
#include "stage/Button.h"
#include "stage/Clip.h"
#include "stage/Runtime.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/TouchScroll.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stage;

namespace {

std::shared_ptr<Shape> rect(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(x, y, w, h);
    s->setPosition(0, 0);
    return s;
}

// A container at (0, 100) of the stage with a 640 x 400 window over a content 1000 high (range
// 600) that has a button at (20, 20) and a gap with nothing drawn from y 300 to 400.
struct Scene {
    Runtime rt;
    std::shared_ptr<TouchScroll> scroll = std::make_shared<TouchScroll>();
    std::shared_ptr<Clip> content = std::make_shared<Clip>();
    std::shared_ptr<Button> button = std::make_shared<Button>();
    int clicks = 0;

    Scene() {
        content->addChild(rect(0, 0, 640, 300));
        content->addChild(rect(0, 400, 640, 600));
        button->setUpLook(rect(0, 0, 200, 60));
        button->setPosition(20, 20);
        button->addListener(EventType::Click, {this, "click"}, [this](Event&) { ++clicks; });
        content->addChild(button);
        scroll->setPosition(0, 100);
        scroll->setMaskWidth(640);
        scroll->setMaskHeight(400);
        scroll->setStickTouch(true);
        scroll->setContent(content);
        rt.stage().addChild(scroll);
    }
    Stage& stage() { return rt.stage(); }
    double y() const { return content->y(); }

    // A finger from `from` by dy, in `steps` moves one frame apart; it rests for `restMs`
    // before it lifts (a rest longer than the speed window means no flick).
    void drag(QPointF from, double dy, int steps = 10, double restMs = 200) {
        stage().pointerDown(from);
        for (int i = 1; i <= steps; ++i) {
            rt.advance(16);
            stage().pointerMove(from + QPointF(0, dy * i / steps));
        }
        rt.advance(restMs);
        stage().pointerUp(from + QPointF(0, dy));
    }
};

} // namespace

TEST(TouchScroll, DragMovesTheContentByTheFingersTravelWithinTheRange) {
    for (bool stick : {true, false}) {
        SCOPED_TRACE(stick ? "stick-touch on" : "stick-touch off");
        Scene s;
        s.scroll->setStickTouch(stick);
        EXPECT_DOUBLE_EQ(s.scroll->scrollRange(1), 600);
        s.stage().pointerDown({320, 450});
        for (int i = 1; i <= 10; ++i) {
            s.rt.advance(16);
            s.stage().pointerMove({320, 450 - 15.0 * i});
        }
        if (stick) EXPECT_DOUBLE_EQ(s.y(), -150); // stuck to the finger at every move
        else EXPECT_GT(s.y(), -150);              // still catching up
        s.rt.advance(300);
        EXPECT_NEAR(s.y(), -150, 0.5);
        s.stage().pointerUp({320, 300});
        s.rt.advance(2000);
        EXPECT_DOUBLE_EQ(s.y(), -150);
        EXPECT_NEAR(s.scroll->verticalScrollPercent(), 25, 1e-9);
        EXPECT_FALSE(s.scroll->isMoving());
        EXPECT_FALSE(s.stage().hasListener(EventType::Move)); // the stage-wide listeners went
    }
}

TEST(TouchScroll, PastEitherEndTheContentIsHeldBackAndSpringsBack) {
    // Each finger goes 300 units past an end.
    struct Case {
        const char* name;
        double travel, end;
    } cases[] = {{"above the start", 300, 0}, {"below the end", -900, -600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.stage().pointerDown({320, 300});
        for (int i = 1; i <= 10; ++i) {
            s.rt.advance(16);
            s.stage().pointerMove({320, 300 + c.travel * i / 10});
        }
        const double over = std::abs(s.y() - c.end);
        EXPECT_GT(over, 0);
        EXPECT_LT(over, 300.0 / 2);   // by less than the finger
        EXPECT_LE(over, 400.0 / 3);   // and never more than a third of the window
        s.rt.advance(200);
        s.stage().pointerUp({320, 300 + c.travel});
        s.rt.advance(100);
        EXPECT_LT(std::abs(s.y() - c.end), over); // on its way back
        s.rt.advance(1000);
        EXPECT_DOUBLE_EQ(s.y(), c.end);
        EXPECT_FALSE(s.scroll->isMoving());
    }
}

TEST(TouchScroll, FlickGlidesOnAndSettlesInsideTheRange) {
    Scene s;
    s.drag({320, 450}, -120, 4, 0); // 30 units a frame, lifted while moving
    const double atRelease = s.y();
    EXPECT_DOUBLE_EQ(atRelease, -120);
    s.rt.advance(100);
    const double early = s.y();
    EXPECT_LT(early, atRelease);
    s.rt.advance(3000);
    EXPECT_LT(s.y(), early);
    EXPECT_GE(s.y(), -600);
    EXPECT_FALSE(s.scroll->isMoving());

    // A glide that would pass the end overshoots it a little and comes back to it.
    s.scroll->setVerticalScrollPercent(75);
    s.drag({320, 450}, -120, 4, 0);
    double furthest = 0;
    for (int i = 0; i < 180; ++i) {
        s.rt.advanceFrames(1);
        furthest = std::min(furthest, s.y());
    }
    EXPECT_LT(furthest, -600);
    EXPECT_GT(furthest, -600 - 400.0 / 3);
    EXPECT_DOUBLE_EQ(s.y(), -600);
}

TEST(TouchScroll, ATapStaysTheButtonsAndADragTakesThePressFromIt) {
    Scene s;
    // A tap, and a press that wavers within the hold area: both click, nothing moves.
    s.stage().pointerDown({50, 140});
    s.stage().pointerUp({50, 140});
    s.stage().pointerDown({50, 140});
    s.rt.advance(16);
    s.stage().pointerMove({52, 145});
    s.stage().pointerUp({52, 145});
    EXPECT_EQ(s.clicks, 2);
    EXPECT_DOUBLE_EQ(s.y(), 0);

    // A drag that begins on the button scrolls and gives no click, though it ends over it.
    s.stage().pointerDown({50, 140});
    EXPECT_TRUE(s.button->isHeld());
    s.rt.advance(16);
    s.stage().pointerMove({50, 120});
    EXPECT_FALSE(s.button->isHeld());
    s.rt.advance(16);
    s.stage().pointerMove({50, 140});
    s.stage().pointerUp({50, 140});
    EXPECT_EQ(s.clicks, 2);

    // A press that first goes sideways is another gesture's: no scroll.
    s.stage().pointerDown({320, 450});
    s.rt.advance(16);
    s.stage().pointerMove({380, 452});
    s.rt.advance(16);
    s.stage().pointerMove({380, 300});
    s.stage().pointerUp({380, 300});
    s.rt.advance(1000);
    EXPECT_DOUBLE_EQ(s.y(), 0);
}

TEST(TouchScroll, APressStopsAGlideAndIsNoTap) {
    Scene s;
    int contentClicks = 0;
    s.content->addListener(EventType::Click, {&s, "count"}, [&](Event&) { ++contentClicks; });
    s.stage().pointerDown({320, 150});
    s.stage().pointerUp({320, 150});
    EXPECT_EQ(contentClicks, 1); // at rest, a tap is a tap

    s.drag({320, 450}, -120, 4, 0);
    s.rt.advance(50);
    ASSERT_TRUE(s.scroll->isMoving());
    s.stage().pointerDown({320, 150});
    const double caught = s.y();
    s.rt.advance(500);
    EXPECT_DOUBLE_EQ(s.y(), caught);
    s.stage().pointerUp({320, 150});
    EXPECT_EQ(contentClicks, 1);
}

TEST(TouchScroll, SettingsChangeWhatATouchDoes) {
    {
        SCOPED_TRACE("virtual background: the gap in the content takes a drag only with it");
        for (bool on : {true, false}) {
            Scene s;
            s.scroll->setVirtualBackground(on);
            s.drag({320, 450}, -100); // y 350 of the content: the gap
            s.rt.advance(1000);
            EXPECT_DOUBLE_EQ(s.y(), on ? -100 : 0);
        }
    }
    {
        SCOPED_TRACE("touch scrolling off");
        Scene s;
        s.scroll->setTouchScrolling(false);
        s.drag({320, 200}, -100);
        EXPECT_DOUBLE_EQ(s.y(), 0);
    }
    {
        SCOPED_TRACE("hold area");
        Scene s;
        s.scroll->setHoldArea(30);
        s.drag({50, 165}, -20, 2); // still on the button: a tap
        EXPECT_DOUBLE_EQ(s.y(), 0);
        EXPECT_EQ(s.clicks, 1);
        s.drag({320, 450}, -40, 4);
        EXPECT_DOUBLE_EQ(s.y(), -40);
    }
    {
        SCOPED_TRACE("scroll positions, scroll space");
        Scene s;
        s.scroll->setVerticalScrollPercent(50);
        EXPECT_DOUBLE_EQ(s.y(), -300);
        s.scroll->setScrollSpace(100);
        s.scroll->setVerticalScrollPercent(100);
        EXPECT_DOUBLE_EQ(s.y(), -700);
        s.scroll->setVerticalScrollPercent(250);
        EXPECT_DOUBLE_EQ(s.y(), -700);
    }
    {
        SCOPED_TRACE("mouse wheel");
        Scene s;
        s.scroll->setMouseWheelSpeed(5);
        s.scroll->wheel(-2);
        EXPECT_DOUBLE_EQ(s.y(), 0); // mouse scrolling is off
        s.scroll->setMouseScrolling(true);
        s.scroll->wheel(-2);
        EXPECT_DOUBLE_EQ(s.y(), -200);
        s.scroll->wheel(10);
        EXPECT_DOUBLE_EQ(s.y(), 0);
    }
    {
        SCOPED_TRACE("strong bitmap mode keeps whole units; the blur follows the speed");
        Scene s;
        s.scroll->setBitmapMode(TouchScroll::BitmapMode::Strong);
        s.scroll->setBlurEffect(true);
        s.drag({320, 450}, -120, 4, 0);
        bool blurred = false;
        for (int i = 0; i < 60; ++i) {
            s.rt.advanceFrames(1);
            EXPECT_EQ(s.y(), std::round(s.y()));
            blurred = blurred || (s.content->blur() && s.content->blur()->blurY > 0);
        }
        EXPECT_TRUE(blurred);
        s.rt.advance(3000);
        EXPECT_FALSE(s.content->blur().has_value());
    }
}

TEST(TouchScroll, LeavingTheStageEndsTheDragAndTheMotion) {
    Scene s;
    s.stage().pointerDown({320, 450});
    s.rt.advance(16);
    s.stage().pointerMove({320, 300});
    ASSERT_TRUE(s.scroll->isDragging());
    s.stage().removeChild(s.scroll.get());
    EXPECT_FALSE(s.scroll->isDragging());
    EXPECT_FALSE(s.stage().hasListener(EventType::Move));
    EXPECT_FALSE(s.stage().hasListener(EventType::Release));
    s.stage().pointerUp({320, 300});
    EXPECT_DOUBLE_EQ(s.y(), -150);
}
