// The inertial scroller, clock-stepped: the drag threshold, the rubber band, the springs, the
// coasting after a release, the bar, and its handlers' life on the stage.
#include "feeds/ui/IphoneScroller.h"
#include "stage/Clip.h"
#include "stage/Runtime.h"
#include "stage/Shape.h"
#include "stage/Stage.h"

#include "tests/common/Cases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using feeds::IphoneScroller;

// The window's height. Content taller than this ends its scroll at kView minus its height: 2000
// units end at -1004. Shorter content has 0 as its only resting place.
constexpr double kView = 996;

// A scroller at the stage's (0, 0) over content of the given height, its top at y.
struct Scroller {
    explicit Scroller(double contentHeight, double y = 0) {
        content = std::make_shared<stage::Clip>();
        content->setName(QStringLiteral("content"));
        // A height of 0 leaves the content without any drawing, so it has no height and a pointer
        // press cannot hit it.
        if (contentHeight > 0) {
            auto fill = std::make_shared<stage::Shape>();
            fill->graphics().beginFill(0xdddddd);
            fill->graphics().drawRect(0, 0, 640, contentHeight);
            content->addChild(fill);
        }
        // Set before the scroller reaches the stage, so the first tick already works from this
        // place.
        content->setY(y);
        scroller = std::make_shared<IphoneScroller>(content, 640, kView);
        rt.stage().addChild(scroller);
    }
    stage::Stage& stage() { return rt.stage(); }
    double y() const { return content->y(); }
    void tick(int n = 1) { rt.advanceFrames(n); }
    // Ticks until the content stops moving; the number of ticks in which it moved.
    int ticksUntilStill(int limit = 1000) {
        int moving = 0;
        for (int i = 0; i < limit; ++i) {
            const double before = y();
            tick();
            // Compares exactly: the springs land on their end and coasting stops outright, so a
            // still tick repeats the same value. That last tick is not counted.
            if (y() == before)
                return moving;
            ++moving;
        }
        // Content that never rests gives the limit itself, which then fails the caller's expected
        // count.
        return moving;
    }
    // A press at y 500, held for a tick, then the pointer moves by `travel` in steps of
    // `lastStep` at most, one tick after each, and is released.
    void flick(double travel, double lastStep) {
        double at = 500;
        stage().pointerDown({320, at});
        // Lets a tick pass between the press and the first move, so that the movement per tick is
        // counted from the press.
        tick();
        double left = travel;
        while (std::abs(left) > 0) {
            // Full steps in the travel's direction, then whatever is left. The last step subtracts
            // the remainder from itself, so the loop ends on an exact 0.
            const double step = std::abs(left) > lastStep ? std::copysign(lastStep, left) : left;
            at += step;
            left -= step;
            stage().pointerMove({320, at});
            tick();
        }
        // Comes straight after the last move's tick, so that tick's movement is still the speed to
        // coast with. One more tick before it would leave nothing.
        stage().pointerUp({320, at});
    }

    stage::Runtime rt;
    std::shared_ptr<stage::Clip> content;
    std::shared_ptr<IphoneScroller> scroller;
};

// --- the drag --------------------------------------------------------------------------------

struct DragCase {
    const char* label;
    // Travel is positive downwards. expectedY is read straight after the move, before a tick could
    // let a spring change it.
    double contentHeight, startY, travel, expectedY;
    bool drags;
    // googletest finds this by its name and prints the label in place of the struct's bytes.
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.label; }
};

class Drag : public ::testing::TestWithParam<DragCase> {};

// Inside the range the content moves by the full travel, and past an end by the square root of the
// excess: 100 down from the top gives 10, and 100 up from -1004 gives -1014. A travel of 10 does
// not start a drag, while 10.5 moves the content by all 10.5 and not just the half unit over the
// threshold.
TEST_P(Drag, PlacesTheContentByTheTravelOrItsSquareRootPastAnEnd) {
    const DragCase& c = GetParam();
    Scroller s(c.contentHeight, c.startY);
    s.stage().pointerDown({320, 400});
    s.stage().pointerMove({320, 400 + c.travel});
    EXPECT_EQ(s.scroller->dragging(), c.drags);
    EXPECT_DOUBLE_EQ(s.y(), c.expectedY);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drag,
    ::testing::Values(DragCase{"ExactlyTheThresholdNeverDrags", 5000, -1000, 10, -1000, false},
                      DragCase{"JustPastItJumpsByTheWholeTravel", 5000, -1000, 10.5, -989.5, true},
                      DragCase{"UpwardsPastItToo", 5000, -1000, -10.5, -1010.5, true},
                      DragCase{"HundredDownFromTheTopMovesTen", 5000, 0, 100, 10, true},
                      DragCase{"FourHundredDownFromTheTopMovesTwenty", 5000, 0, 400, 20, true},
                      DragCase{"ShortContentHundredUpMovesTen", 500, 0, -100, -10, true},
                      DragCase{"PastTheBottomEndBySquareRoot", 2000, -1004, -100, -1014, true}),
    cases::ByLabel());

TEST(IphoneScroller, ShortContentSpringsBackAndItsBarIsLongerThanTheWindow) {
    Scroller s(500);
    s.stage().pointerDown({320, 400});
    // The window's share of the content times the window: 996 × 996 / 500 is about 1984, not cut
    // to the window's height.
    EXPECT_DOUBLE_EQ(s.scroller->barLength(), kView * kView / 500);
    s.tick();
    s.stage().pointerMove({320, 300});
    s.tick(); // the pointer rests for a tick before the release: nothing to coast with
    s.tick();
    s.stage().pointerUp({320, 300});
    // Two ticks after the move the content is still where the drag put it, so the spring does not
    // pull on content that is being dragged.
    EXPECT_DOUBLE_EQ(s.y(), -10);
    EXPECT_EQ(s.ticksUntilStill(), 11);
    EXPECT_EQ(s.y(), 0);
}

TEST(IphoneScroller, TheSpringsKeepGoingWhilePressedAndThePressPlacesTheDragFromWhereItWent) {
    Scroller s(5000, 30);
    s.stage().pointerDown({320, 400});
    s.tick(3);
    // Each tick keeps four fifths of the distance: 30 becomes 24, 19.2 and then 15.36, although
    // the pointer is down.
    EXPECT_NEAR(s.y(), 30 * 0.8 * 0.8 * 0.8, 1e-9);
    s.stage().pointerMove({320, 420}); // a drag from the press: from y 30, rubber-banded
    // The 20 units are added to the place at the press, 30, not to the 15.36 it has sprung to.
    // That is 50 past the top, so the content goes to the root of 50, about 7.07.
    EXPECT_DOUBLE_EQ(s.y(), 30 + (-30 + std::sqrt(50.0)));
}

// --- springs ---------------------------------------------------------------------------------

struct SpringCase {
    const char* label;
    double contentHeight, startY;
    int ticks;
    double endY;
    friend void PrintTo(const SpringCase& c, std::ostream* os) { *os << c.label; }
};

class Spring : public ::testing::TestWithParam<SpringCase> {};

TEST_P(Spring, BringsTheContentBackToItsEndInTicks) {
    const SpringCase& c = GetParam();
    Scroller s(c.contentHeight, c.startY);
    EXPECT_EQ(s.ticksUntilStill(), c.ticks);
    EXPECT_EQ(s.y(), c.endY);
}

INSTANTIATE_TEST_SUITE_P(Cases, Spring,
                         ::testing::Values(SpringCase{"TenBelowTheTop", 5000, 10, 11, 0},
                                           SpringCase{"ThirtyBelowTheTop", 5000, 30, 16, 0},
                                           SpringCase{"HundredPastTheBottom", 2000, -1104, 22, -1004},
                                           SpringCase{"ShortContentAboveTheTop", 500, -10, 11, 0},
                                           SpringCase{"WithinTheRangeStays", 2000, -500, 0, -500}),
                         cases::ByLabel());

// --- coasting --------------------------------------------------------------------------------

struct CoastCase {
    const char* label;
    double travel, lastStep; // the pointer's travel, and at most this much in each tick
    int ticks;
    double distance;
    friend void PrintTo(const CoastCase& c, std::ostream* os) { *os << c.label; }
};

class Coast : public ::testing::TestWithParam<CoastCase> {};

TEST_P(Coast, WearsTheLastTicksMovementDown) {
    const CoastCase& c = GetParam();
    // Far more content than any row crosses, started near the middle, so that no end or spring
    // touches the coasting.
    Scroller s(100000, -50000);
    s.flick(c.travel, c.lastStep);
    const double released = s.y();
    EXPECT_EQ(s.ticksUntilStill(), c.ticks);
    EXPECT_NEAR(s.y() - released, c.distance, 1);
}

// The figures match a speed that moves the content and then keeps 0.95 of itself, until it falls
// below 1: 40 + 38 + 36.1 and so on, 72 terms, make about 780. A last step of 3 is too short to
// drag but still coasts, 22 ticks for about 40.6.
INSTANTIATE_TEST_SUITE_P(Cases, Coast,
                         ::testing::Values(CoastCase{"Forty", 200, 40, 72, 780},
                                           CoastCase{"FortyUpwards", -200, 40, 72, -780},
                                           CoastCase{"Ten", 100, 10, 45, 180},
                                           CoastCase{"OneUnitDoesNotCoast", 100, 1, 0, 0},
                                           CoastCase{"ATapThatMovedThree", 3, 3, 22, 40.6}),
                         cases::ByLabel());

TEST(IphoneScroller, ATapWithoutMovementInItsLastTickLeavesTheContentStill) {
    Scroller s(100000, -50000);
    s.stage().pointerDown({320, 500});
    s.tick();
    s.stage().pointerMove({320, 503});
    // The second tick sees no movement, so the speed is back to 0 at the release. With a single
    // tick the same 3 units would coast.
    s.tick(2);
    s.stage().pointerUp({320, 503});
    EXPECT_EQ(s.ticksUntilStill(), 0);
    EXPECT_EQ(s.y(), -50000);
}

TEST(IphoneScroller, APressStopsTheCoastingAtOnce) {
    Scroller s(100000, -50000);
    s.flick(200, 40);
    s.tick(5);
    s.stage().pointerDown({320, 500});
    // Read after the press, so the test allows no movement at all from the press on.
    const double at = s.y();
    s.tick(5);
    EXPECT_EQ(s.y(), at);
    EXPECT_EQ(s.scroller->coastingSpeed(), 0);
}

// --- the bar ---------------------------------------------------------------------------------

TEST(IphoneScroller, TheBarShowsWhileTheContentMovesAndFadesWhenItStops) {
    Scroller s(1992, 0); // twice the window: a bar half the window long
    auto bar = s.scroller->bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->x(), 640 - 10);
    EXPECT_EQ(bar->alpha(), 1);
    s.tick(10);
    // A still content's bar loses a tenth of its alpha each tick, from the 1 it starts with.
    EXPECT_NEAR(bar->alpha(), 0, 1e-9);
    s.stage().pointerDown({320, 600});
    EXPECT_DOUBLE_EQ(s.scroller->barLength(), kView / 2);
    s.stage().pointerMove({320, 300});
    s.tick(3);
    // The alpha climbs by the same tenth per tick while the drag lasts, even with the pointer
    // resting.
    EXPECT_NEAR(bar->alpha(), 0.3, 1e-9);
    // The bar stands as far down the window as the content has gone through its height: 300 of
    // 1992 gives 150 of 996.
    EXPECT_DOUBLE_EQ(bar->y(), kView * 300 / 1992);
    s.stage().pointerUp({320, 300});
    // The pointer rested before the release, so nothing coasts and the fade starts at once.
    s.tick(3);
    EXPECT_NEAR(bar->alpha(), 0, 1e-9);
}

TEST(IphoneScroller, WithVOffNothingDragsCoastsOrSpringsAndNoBarIsDrawn) {
    Scroller s(5000, 30);
    s.scroller->v = false;
    // Five spring ticks would otherwise leave about 9.8 of the 30.
    s.tick(5);
    EXPECT_EQ(s.y(), 30);
    s.stage().pointerDown({320, 400});
    EXPECT_EQ(s.scroller->barLength(), 0);
    s.stage().pointerMove({320, 300});
    s.tick();
    EXPECT_EQ(s.y(), 30);
    // Still the starting value, so the fade does not run either.
    EXPECT_EQ(s.scroller->bar()->alpha(), 1);
}

TEST(IphoneScroller, ContentOfNoHeightDrawsNoBarAndLeavesItsPlace) {
    Scroller s(0, -20);
    auto bar = s.scroller->bar();
    // Nothing drawn takes the press: hand it to the scroller as its content would.
    stage::Event press{stage::EventType::Press};
    // The event is built by hand and not by the stage, so the test has to fill in the pointer's
    // place.
    press.stagePos = {320, 400};
    s.scroller->handleMouseDown(press);
    // Dividing by the content's height of 0 would give an endless bar; the length is expected as 0
    // and nothing is drawn.
    EXPECT_EQ(s.scroller->barLength(), 0);
    EXPECT_TRUE(bar->bounds(nullptr).isEmpty());
    s.stage().pointerUp({320, 400});
    // The short-content spring brings it back; the bar's place is never computed from it.
    EXPECT_EQ(s.ticksUntilStill(), 14);
    EXPECT_EQ(s.y(), 0);
    EXPECT_EQ(bar->y(), 0);
    EXPECT_TRUE(std::isfinite(bar->y()));
}

// --- stage-wide handlers ---------------------------------------------------------------------

TEST(IphoneScroller, APressTracksThePointerOnTheStageUntilTheRelease) {
    Scroller s(5000);
    s.stage().pointerDown({320, 400});
    EXPECT_TRUE(s.scroller->followsPointer());
    // Listening on the stage lets the drag go on when the pointer leaves the content. Both
    // handlers must go at the release, or the next move would still drag.
    EXPECT_TRUE(s.stage().hasListener(stage::EventType::Move));
    s.stage().pointerUp({320, 400});
    EXPECT_FALSE(s.stage().hasListener(stage::EventType::Move));
    EXPECT_FALSE(s.stage().hasListener(stage::EventType::Release));
}

TEST(IphoneScroller, AnotherPartsStageWideMoveHandlerKeepsThePressFromDragging) {
    Scroller s(5000, -1000);
    int heard = 0;
    s.stage().addListener(stage::EventType::Move, {&heard, "other"}, [&heard](stage::Event&) { ++heard; });
    s.stage().pointerDown({320, 400});
    // The press finds a move handler already on the stage and leaves the pointer to it, so the 200
    // units that follow do not move the content.
    EXPECT_FALSE(s.scroller->followsPointer());
    s.stage().pointerMove({320, 200});
    EXPECT_EQ(s.y(), -1000);
    EXPECT_GT(heard, 0);
}

TEST(IphoneScroller, TakenOffTheStageDuringAPressItDropsThatPresssHandlersAndStopsForGood) {
    Scroller s(5000, 30);
    s.stage().pointerDown({320, 400});
    s.stage().pointerMove({320, 300});
    ASSERT_TRUE(s.scroller->dragging());
    s.stage().removeChild(s.scroller.get());
    // Checked straight after the removal, with the pointer still down: the handlers go with the
    // scroller and do not wait for a release.
    EXPECT_FALSE(s.stage().hasListener(stage::EventType::Move));
    EXPECT_FALSE(s.stage().hasListener(stage::EventType::Release));
    const double at = s.y();
    s.tick(5);
    s.stage().addChild(s.scroller);
    s.tick(5);
    s.stage().pointerMove({320, 100});
    s.stage().pointerUp({320, 100});
    // A fresh press after the return to the stage is ignored too, so a page that needs scrolling
    // again has to build a new scroller.
    s.stage().pointerDown({320, 400});
    EXPECT_FALSE(s.stage().hasListener(stage::EventType::Move));
    s.stage().pointerMove({320, 100});
    EXPECT_EQ(s.y(), at);
}

TEST(IphoneScroller, NothingRunsBeforeItIsPutOnTheStage) {
    stage::Runtime rt;
    auto content = std::make_shared<stage::Clip>();
    content->setY(30);
    auto scroller = std::make_shared<IphoneScroller>(content, 640, kView);
    EXPECT_EQ(content->parent(), scroller.get());
    rt.advanceFrames(5);
    EXPECT_EQ(content->y(), 30);
    // The constructor only takes the content in as a child. The mask and the ticks start when the
    // scroller is put on the stage.
    EXPECT_FALSE(scroller->mask());
    rt.stage().addChild(scroller);
    EXPECT_EQ(content->mask(), scroller->mask());
    rt.advanceFrames(1);
    // One spring tick, 30 × 0.8; the five frames before the scroller was on the stage count for
    // nothing.
    EXPECT_DOUBLE_EQ(content->y(), 24);
}

} // namespace
