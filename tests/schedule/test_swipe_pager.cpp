// The swipe pager, clock-stepped: the release rule, the snap, a press during a snap, placements
// and the vertical hold, in both hosts' configurations (a clipping window taking the presses over
// a seven-panel strip, and a two-panel strip taking its own).
#include "schedule/ClippingWindow.h"
#include "stage/SwipePager.h"
#include "stage/Clock.h"
#include "stage/Runtime.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/Tween.h"
#include "tests/common/Cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using stage::SwipePager;

namespace {

constexpr double kY = 300; // where the finger moves, in stage units

enum class Host { Schedule, Standings };

// A host page on the stage with a strip of panels 800 wide, a title above the strip, and a pager
// in one of the two configurations.
struct Page {
    stage::Runtime rt;
    std::shared_ptr<stage::Container> host = std::make_shared<stage::Container>();
    std::shared_ptr<stage::Container> strip = std::make_shared<stage::Container>();
    std::shared_ptr<schedule::ClippingWindow> window;
    SwipePager pager;
    double pressX = 0;

    explicit Page(Host kind, double fps = 60) {
        rt.clock().setFrameRate(fps);
        const int panels = kind == Host::Schedule ? 7 : 2;
        auto title = std::make_shared<stage::Shape>();
        title->graphics().beginFill(0x0b2545);
        title->graphics().drawRect(0, 0, 640, 100);
        host->addChild(title);
        auto look = std::make_shared<stage::Shape>();
        look->graphics().beginFill(0xffffff);
        look->graphics().drawRect(0, 0, 800.0 * panels, 900);
        strip->addChild(look);
        host->addChild(strip);
        rt.stage().addChild(host);

        SwipePager::Config c;
        c.strip = strip;
        c.panelBounds = QRectF(0, 0, 800, 640);
        c.panelCount = panels;
        if (kind == Host::Schedule) {
            window = std::make_shared<schedule::ClippingWindow>(1024, 706, strip);
            host->addChildAt(window, 0);
            c.pressSource = window;
            c.refreshPerTick = [w = window.get()] { w->refresh(); };
            c.snap = stage::Transition::StrongOut;
        } else {
            c.snap = stage::Transition::EaseOut;
        }
        pager.setUp(*host, c);
    }

    void press(double x) {
        pressX = x;
        rt.stage().pointerDown({x, kY});
    }
    // Moves the finger to press x + dx in `steps` equal steps over `ms`, time first then the move.
    void moveBy(double dx, double ms, int steps = 1) {
        const double from = rt.stage().pointer().x() - pressX;
        for (int i = 1; i <= steps; ++i) {
            rt.advance(ms / steps);
            rt.stage().pointerMove({pressX + from + (dx - from) * i / steps, kY});
        }
    }
    void release() { rt.stage().pointerUp(rt.stage().pointer()); }
    void settle() { rt.advance(1600); } // past the snap, at any frame rate used here
};

// A part of a drag: over `ms` the finger goes to press x + dx in `steps` steps.
struct Leg {
    double ms;
    double dx;
    int steps = 1;
};

struct ReleaseCase {
    const char* label;
    Host host;
    double fps;
    int from;
    std::vector<Leg> legs;
    int to;
    friend void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.label; }
};

class ReleaseRule : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseRule, PicksThePanelAndSnapsToIt) {
    const ReleaseCase& c = GetParam();
    Page page(c.host, c.fps);
    page.pager.place(page.pager.restPosition(c.from));
    ASSERT_EQ(page.pager.currentPanelIndex(), c.from);
    page.press(320);
    for (const Leg& leg : c.legs)
        page.moveBy(leg.dx, leg.ms, leg.steps);
    page.release();
    EXPECT_EQ(page.pager.currentPanelIndex(), c.to);
    EXPECT_FALSE(page.pager.dragging());
    page.settle();
    EXPECT_EQ(page.strip->x(), -800.0 * c.to);
    EXPECT_EQ(page.strip->y(), 0);
}

// At 2 frames a second the ticks fall at 500, 1000, ... ms, and the press is at 0.
INSTANTIATE_TEST_SUITE_P(
    SwipePager, ReleaseRule,
    ::testing::Values(
        ReleaseCase{"slow drag of exactly half a panel right snaps back", Host::Schedule, 60, 2, {{4000, 400, 240}}, 2},
        ReleaseCase{"slow drag one unit past half a panel right", Host::Schedule, 60, 2, {{4000, 401, 240}}, 1},
        ReleaseCase{"slow drag past half a panel left", Host::Schedule, 60, 2, {{4000, -401, 240}}, 3},
        ReleaseCase{"exactly 300 units a second right is no flick", Host::Schedule, 2, 2, {{500, 150}}, 2},
        ReleaseCase{"301 units a second right is a flick", Host::Schedule, 2, 2, {{500, 150.5}}, 1},
        ReleaseCase{"exactly 300 units a second left is no flick", Host::Schedule, 2, 2, {{500, -150}}, 2},
        // The speed runs from the sample of the tick before the last one: a fast start that then
        // holds still is no flick (measured from the press it would be 350 units a second) ...
        ReleaseCase{"fast start, then still for a tick", Host::Schedule, 2, 2, {{100, 350}, {400, 350}, {500, 350}}, 2},
        // ... and a late short move is no flick (measured from the last tick it would be 400).
        ReleaseCase{"still, then a late short move", Host::Schedule, 2, 2, {{1000, 0}, {100, 40}}, 2},
        ReleaseCase{"flick left with the strip more than half a panel right", Host::Schedule, 60, 2, {{2000, 520, 120}, {33.4, 480, 2}}, 1},
        ReleaseCase{"flick right on panel 0 with the strip more than half a panel left", Host::Schedule, 60, 0, {{2000, -450, 120}, {33.4, -410, 2}}, 1},
        ReleaseCase{"flick right on panel 0 within half a panel", Host::Schedule, 60, 0, {{100, -100, 6}, {33.4, -50, 2}}, 0},
        ReleaseCase{"flick left on the last panel within half a panel", Host::Standings, 60, 1, {{33.4, -100, 2}}, 1},
        ReleaseCase{"flick right on the standings' first panel", Host::Standings, 60, 0, {{33.4, 100, 2}}, 0},
        ReleaseCase{"slow drag past half a panel on the standings strip", Host::Standings, 60, 0, {{4000, -401, 240}}, 1},
        ReleaseCase{"slow drag across two panels moves one", Host::Schedule, 60, 0, {{20000, -1700, 1200}}, 1},
        ReleaseCase{"fast drag across three panels moves one", Host::Schedule, 60, 1, {{100, -2500, 6}}, 2},
        // A release in the millisecond of the sample: no distance is no flick, any other an
        // infinitely fast one.
        ReleaseCase{"zero elapsed time, no distance", Host::Schedule, 2, 2, {{0, 0}}, 2},
        ReleaseCase{"zero elapsed time, ten units right", Host::Schedule, 2, 2, {{0, 10}}, 1},
        ReleaseCase{"zero elapsed time, one unit left", Host::Schedule, 2, 2, {{0, -1}}, 3},
        ReleaseCase{"tap", Host::Schedule, 60, 4, {{50, 0, 3}}, 4}),
    cases::ByLabel{});

TEST(SwipePager, SnapTakesItsHostsTransitionOverSevenTenthsOfASecond) {
    for (Host host : {Host::Schedule, Host::Standings}) {
        SCOPED_TRACE(host == Host::Schedule ? "schedule" : "standings");
        Page page(host, 20); // ticks every 50 ms
        page.press(300);
        page.moveBy(-500, 2000, 40); // slow, past half a panel: to panel 1
        page.release();
        ASSERT_EQ(page.pager.currentPanelIndex(), 1);
        const double from = page.strip->x();
        ASSERT_EQ(from, -500);
        page.rt.advance(350); // half the snap
        const double half = host == Host::Schedule ? 1 - std::pow(0.5, 5) : 1 - std::pow(0.5, 3);
        EXPECT_NEAR(page.strip->x(), from + (-800 - from) * half, 1e-9);
        page.rt.advance(350);
        EXPECT_EQ(page.strip->x(), -800);
        EXPECT_FALSE(page.rt.tweens().isTweening(page.strip.get()));
    }
}

TEST(SwipePager, PressDuringASnapStopsItForGoodAndTheNextReleaseMeasuresFromItsTarget) {
    Page page(Host::Schedule);
    page.pager.place(-1600); // panel 2
    page.press(300);
    page.moveBy(-401, 4000, 240);
    page.release(); // toward panel 3
    ASSERT_EQ(page.pager.currentPanelIndex(), 3);
    page.rt.advanceFrames(1);
    const double halted = page.strip->x();
    ASSERT_LT(halted, -2001);
    ASSERT_GT(halted, -2400);

    page.press(300);
    page.rt.advance(1000); // the finger holds still: the strip stays where the snap left it
    EXPECT_EQ(page.strip->x(), halted);
    EXPECT_TRUE(page.pager.dragging());

    // 900 more to the left: past half a panel from panel 3 (the snap's target), so panel 4; from
    // panel 2 it would have been panel 3.
    page.moveBy(-900, 9000, 540);
    EXPECT_NEAR(page.strip->x(), halted - 900, 1e-9);
    page.release();
    EXPECT_EQ(page.pager.currentPanelIndex(), 4);
    page.settle();
    EXPECT_EQ(page.strip->x(), -3200);
}

TEST(SwipePager, PlacementIsImmediateAndNamesAPanelOnlyAtItsRestPosition) {
    Page page(Host::Schedule);
    struct Case {
        double x;
        int panel; // current afterwards
    };
    // Panel 3 first; the others are no panel's rest position and keep it.
    const Case cases[] = {{-2400, 3}, {-2399, 3}, {-5600, 3}, {800, 3}, {-4800, 6}, {0, 0}};
    for (const Case& c : cases) {
        page.pager.place(c.x);
        EXPECT_EQ(page.strip->x(), c.x);
        EXPECT_EQ(page.pager.currentPanelIndex(), c.panel) << c.x;
    }

    // A placement during a snap ends it: the placed x stays.
    page.press(300);
    page.moveBy(-500, 2000, 120);
    page.release();
    ASSERT_EQ(page.pager.currentPanelIndex(), 1);
    page.rt.advanceFrames(3);
    page.pager.place(-2400);
    page.settle();
    EXPECT_EQ(page.strip->x(), -2400);
    EXPECT_EQ(page.pager.currentPanelIndex(), 3);

    // After a placement between panels a short slow drag settles on the panel kept current.
    page.pager.place(-2000);
    page.press(300);
    page.moveBy(-100, 2000, 120);
    page.release();
    page.settle();
    EXPECT_EQ(page.strip->x(), -2400);
}

TEST(SwipePager, DragHoldsTheStripAtBoundsYOnceItMoves) {
    Page page(Host::Schedule);
    page.pager.place(-800, 30);
    EXPECT_EQ(page.strip->y(), 30);
    page.press(300);
    page.rt.advance(500);
    EXPECT_EQ(page.strip->y(), 30); // pressed, not yet moved
    page.moveBy(-1, 17);
    EXPECT_EQ(page.strip->y(), 0);
    page.moveBy(0, 1000, 60);
    page.release();
    page.settle();
    EXPECT_EQ(page.strip->x(), -800);
    EXPECT_EQ(page.strip->y(), 0);
}

TEST(SwipePager, TheDragFollowsTheFingerFarAndStopsOnlyAtItsFarLimits) {
    Page page(Host::Schedule);
    page.press(300);
    page.moveBy(-90000, 17); // far, but inside the range: the strip follows exactly
    EXPECT_EQ(page.strip->x(), -90000);
    page.moveBy(-150000, 17); // past bounds x - 99999
    EXPECT_EQ(page.strip->x(), -99999);
    page.moveBy(9000000, 17);
    EXPECT_EQ(page.strip->x(), 9000000);
    page.moveBy(20000000, 17); // past bounds x - 99999 + 9999999
    EXPECT_EQ(page.strip->x(), 9900000);
    page.moveBy(-450, 17); // and back within the range, with the offset of the press
    EXPECT_EQ(page.strip->x(), -450);
    EXPECT_EQ(page.strip->y(), 0);
    page.release();
}

TEST(SwipePager, PressesComeThroughThePressSourceAndTicksOnlyWhileADragLasts) {
    Page page(Host::Schedule);
    // Set-up: the strip at (0, 0) beneath every other part, the window directly above it.
    EXPECT_EQ(page.host->childIndex(page.strip.get()), 0);
    EXPECT_EQ(page.host->childIndex(page.window.get()), 1);
    EXPECT_EQ(page.strip->mask(), page.window->childAt(0));

    // Below the window (y 706 and more) the strip is clipped: no press reaches the pager.
    page.rt.stage().pointerDown({300, 720});
    EXPECT_FALSE(page.pager.dragging());
    page.rt.stage().pointerUp({300, 720});

    page.press(300);
    ASSERT_TRUE(page.pager.dragging());
    page.rt.advanceFrames(5);
    EXPECT_EQ(page.window->refreshes(), 5);
    page.release();
    page.rt.advanceFrames(5);
    EXPECT_EQ(page.window->refreshes(), 5);
    EXPECT_FALSE(page.rt.stage().hasListener(stage::EventType::Release));
    EXPECT_FALSE(page.rt.stage().hasListener(stage::EventType::Move));
    EXPECT_FALSE(page.host->hasListener(stage::EventType::EnterFrame));

    // A release with no drag under way leaves the strip alone.
    page.pager.place(-1600);
    page.rt.stage().pointerDown({300, 720});
    page.rt.stage().pointerUp({100, 720});
    page.settle();
    EXPECT_EQ(page.strip->x(), -1600);
}

TEST(SwipePager, GoingWithItsHostMidDragLeavesNoListenerBehind) {
    stage::Runtime rt;
    auto host = std::make_shared<stage::Container>();
    auto strip = std::make_shared<stage::Container>();
    auto look = std::make_shared<stage::Shape>();
    look->graphics().beginFill(0xffffff);
    look->graphics().drawRect(0, 0, 1600, 640);
    strip->addChild(look);
    host->addChild(strip);
    rt.stage().addChild(host);
    {
        auto pager = std::make_unique<SwipePager>();
        pager->setUp(*host, {strip, QRectF(0, 0, 800, 640), 2, nullptr, {}, 0.7, stage::Transition::EaseOut});
        rt.stage().pointerDown({300, 300});
        ASSERT_TRUE(pager->dragging());
    }
    EXPECT_FALSE(rt.stage().hasListener(stage::EventType::Release));
    EXPECT_FALSE(strip->hasListener(stage::EventType::Press));
    rt.stage().pointerUp({100, 300}); // nothing left to run
    rt.advanceFrames(2);
    EXPECT_EQ(strip->x(), 0);
}

} // namespace
