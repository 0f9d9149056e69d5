// The kinetic scroll area and its thumb, driven by pointer input and the stepped runtime clock:
// construction from the designer's placement, the item's set-up (mask, thumbs, stacking), drags
// with resistance, the release momentum, coasting, the spring back onto an end, the thumb's
// length and place, its fade, and the mended cases (content that fits, a press on a panel above
// the page, the stage listeners when the area goes).
#include "feeds/ui/Classes.h"
#include "feeds/ui/KineticScrollArea.h"
#include "feeds/ui/KineticScrollThumb.h"
#include "stage/Runtime.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "tests/common/Cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using feeds::KineticScrollArea;
using feeds::KineticScrollThumb;

namespace {

constexpr double kAreaX = 40, kAreaY = 100; // AreaHost's placement: 600 x 300 (or x 100)
constexpr int V = KineticScrollArea::VERTICAL;
constexpr int H = KineticScrollArea::HORIZONTAL;

class KineticScrollTest : public ::testing::Test {
protected:
    // place() creates its hosts by symbol name, so both art folders and the classes have to be
    // known before a test body runs.
    void SetUp() override {
        rt.symbols().loadArt(QStringLiteral(":/art"));
        rt.symbols().loadArt(QStringLiteral(DUGBY_FIXTURES "/art"));
        feeds::registerUiClasses(rt.symbols());
    }

    // A host with its area and, beneath the area, an item of the given size at the area's
    // place; on the stage at (0, 0). The item is not set on the area.
    void place(const char* hostSymbol, double itemW, double itemH) {
        host = rt.symbols().createAs<stage::Clip>(QLatin1String(hostSymbol));
        ASSERT_TRUE(host);
        area = host->child<KineticScrollArea>(QStringLiteral("area"));
        // The lookup is by type as well as by name: an area whose class was not registered would
        // stop the test here.
        ASSERT_TRUE(area);
        list = std::make_shared<stage::Container>();
        list->setName(QStringLiteral("list"));
        content = std::make_shared<stage::Shape>();
        resize(itemW, itemH);
        list->addChild(content);
        list->setPosition(kAreaX, kAreaY);
        // Index 0 puts the item beneath the area, the stacking that the set-up tests count from.
        host->addChildAt(list, 0);
        rt.stage().addChild(host);
    }
    void build(const char* hostSymbol = "AreaHost", double itemH = 750, int type = 1, double itemW = 600) {
        place(hostSymbol, itemW, itemH);
        // Type 1 is left unset, so the area's own starting type is tested along with it. Another
        // type goes in before the item, because setting the item makes the thumbs.
        if (type != 1)
            area->setType(type);
        area->setItem(QStringLiteral("list"));
    }
    void resize(double w, double h) {
        auto& g = content->graphics();
        g.clear();
        // Leaves the shape cleared, so an item of no size really measures 0 instead of holding an
        // empty rectangle.
        if (w <= 0 || h <= 0)
            return;
        g.beginFill(0x336699);
        g.drawRect(0, 0, w, h);
        g.endFill();
    }

    stage::Stage& stage() { return rt.stage(); }
    double y() const { return list->y(); }

    // A press at `at`, then one pointer move and one frame tick per displacement.
    void drag(const std::vector<double>& dys, QPointF at = {340, 250}, double dxEach = 0) {
        // With no displacements this is a bare press. The pointer stays down afterwards, so the
        // caller decides when to release.
        stage().pointerDown(at);
        QPointF p = at;
        for (double dy : dys) {
            p += QPointF(dxEach, dy);
            stage().pointerMove(p);
            // A frame after each move, because the release momentum is taken from the movement per
            // frame and not per pointer event.
            rt.advanceFrames(1);
        }
    }
    // Releases where the pointer last was, so the release adds no movement of its own.
    void release() { stage().pointerUp(stage().pointer()); }
    // Steps by the momentum timer and not by frames. A fractional count stops the clock between
    // two ticks, away from the edge where one may or may not have run.
    void periods(double n) { rt.advance(n * KineticScrollArea::kMomentumMs); }

    stage::Runtime rt;
    std::shared_ptr<stage::Clip> host;
    std::shared_ptr<KineticScrollArea> area;
    std::shared_ptr<stage::Container> list;
    std::shared_ptr<stage::Shape> content;
};

TEST_F(KineticScrollTest, TakesItsWindowFromTheDesignersScaleAndDrawsNothing) {
    build();
    EXPECT_EQ(area->areaWidth(), 600);
    EXPECT_EQ(area->areaHeight(), 300);
    // The designer's scale has become the window's size and is taken off the area, so nothing is
    // stretched by it a second time.
    EXPECT_EQ(area->scaleX(), 1);
    EXPECT_EQ(area->scaleY(), 1);
    auto placeholder = area->childAt(0);
    ASSERT_TRUE(placeholder);
    // Hidden but kept as a child: its bounds still give the area the width and height checked
    // below.
    EXPECT_FALSE(placeholder->visible());
    EXPECT_DOUBLE_EQ(area->width(), 600);
    EXPECT_DOUBLE_EQ(area->height(), 300);
}

TEST_F(KineticScrollTest, ItemSetUpMasksTheItemAndStacksThumbsBelowTheArea) {
    build("AreaHost", 750, 3, 1200);
    EXPECT_EQ(area->item(), list);
    // The item's place when it was set becomes its zero, from which the drags, the ends and the
    // thumbs are measured.
    EXPECT_EQ(area->zero(), QPointF(kAreaX, kAreaY));
    auto mask = area->mask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(list->mask(), mask);
    EXPECT_EQ(mask->name(), QStringLiteral("_mask"));
    // The mask sits directly above the item it cuts, in the same parent and at the window's place
    // and size.
    EXPECT_EQ(host->childIndex(mask.get()), host->childIndex(list.get()) + 1);
    EXPECT_EQ(QPointF(mask->x(), mask->y()), QPointF(kAreaX, kAreaY));
    EXPECT_EQ(mask->bounds(host.get()), QRectF(kAreaX, kAreaY, 600, 300));
    ASSERT_TRUE(area->thumbH());
    ASSERT_TRUE(area->thumbV());
    const int a = host->childIndex(area.get());
    // Below the area and above the item, with the vertical thumb over the horizontal one.
    EXPECT_EQ(host->childIndex(area->thumbV().get()), a - 1);
    EXPECT_EQ(host->childIndex(area->thumbH().get()), a - 2);
    EXPECT_EQ(area->thumbV()->className(), QStringLiteral("scoresMLBthumb"));

    // Both axes follow the finger.
    drag({-10, -10}, {340, 250}, -20);
    EXPECT_EQ(QPointF(list->x(), list->y()), QPointF(kAreaX - 40, kAreaY - 20));
}

TEST_F(KineticScrollTest, VerticalTypeMakesOneThumbAndDragsOnlyAlongY) {
    build("AreaHost", 750, 1, 1200);
    EXPECT_TRUE(area->thumbV());
    EXPECT_FALSE(area->thumbH());
    // The same sideways moves as with both axes, over an item twice as wide as the window, and x
    // must stay exactly where it was.
    drag({-10, -10}, {340, 250}, -20);
    EXPECT_EQ(list->x(), kAreaX);
    EXPECT_EQ(y(), kAreaY - 20);
}

TEST_F(KineticScrollTest, TypeOutsideOneToThreeIsRefusedWithItsMessage) {
    place("AreaHost", 600, 750);
    // Not the starting type, so that keeping 3 after each refusal can be told from falling back to
    // the default.
    area->setType(3);
    for (int bad : {0, 4, -1}) {
        try {
            area->setType(bad);
            // Reached only when nothing was thrown.
            ADD_FAILURE() << bad << " was taken";
        } catch (const feeds::ArgumentError& e) {
            EXPECT_STREQ(e.what(), "Type must be 1, 2, or 1 | 2 (eg. 3)");
        }
        EXPECT_EQ(area->type(), 3);
    }
}

TEST_F(KineticScrollTest, ItemNamedByNoPartIsRefusedAndAnEarlierItemStays) {
    place("AreaHost", 600, 750);
    try {
        area->setItem(QStringLiteral("vertical"));
        ADD_FAILURE() << "an unknown name was taken";
    } catch (const feeds::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "vertical is not a valid DisplayObject");
    }
    // The refusal comes before any set-up: no item, mask or thumb is left half made.
    EXPECT_FALSE(area->item());
    EXPECT_FALSE(area->mask());
    EXPECT_FALSE(area->thumbV());
    EXPECT_FALSE(list->mask());

    // Presses with no item move nothing and raise nothing.
    drag({-30, -30});
    release();
    periods(40);
    EXPECT_EQ(y(), kAreaY);

    area->setItem(QStringLiteral("list"));
    // A later refusal must not take the working item away.
    EXPECT_THROW(area->setItem(QStringLiteral("nothing")), feeds::ArgumentError);
    EXPECT_EQ(area->item(), list);
    // A part that is not the parent's child is refused as well.
    auto stranger = std::make_shared<stage::Container>();
    EXPECT_THROW(area->setItem(stranger), feeds::ArgumentError);
    EXPECT_EQ(area->item(), list);
}

// --- the release momentum ---

struct ReleaseCase {
    const char* label;
    // Applied after the item is set, so the zero stays at the area's place and only the current
    // position moves.
    double startOffset;               // the item's place before the press, from its zero
    std::vector<double> dys; // pointer displacement per frame tick
    double r;                          // the momentum given at the release
    friend void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.label; }
};

class ReleaseMomentum : public KineticScrollTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseMomentum, IsTheMeanOfTheLastTwoMoves) {
    // 2000 in a window of 300 leaves a range of 1700, so a start at -800 is far from both ends.
    build("AreaHost", 2000);
    list->setY(kAreaY + GetParam().startOffset);
    drag(GetParam().dys);
    release();
    // The moves 12 and 8 give 10. A single move of 14 is averaged with the press's 0 and gives 7.
    // The moves 2 and 3 would give 2.5, which is too slow and becomes 0. Beyond an end the result
    // is halved.
    EXPECT_NEAR(area->velocity(V), GetParam().r, 1e-9);
    EXPECT_EQ(area->releaseSign(V), GetParam().r > 0 ? 1 : GetParam().r < 0 ? -1 : 0);
    EXPECT_TRUE(area->coasting(V)); // even a momentum of 0 starts its timer
}

// With the item 1700 long in a 300 window the range is 1700; "beyond end" starts 100 past it:
// the first step's resistance adds 50, so the pointer at -38 and then -24 gives item moves 12 and 8.
INSTANTIATE_TEST_SUITE_P(Cases, ReleaseMomentum,
                         ::testing::Values(ReleaseCase{"TwelveThenEight", -800, {5, 12, 8}, 10},
                                           ReleaseCase{"UpwardsTwelveThenEight", -800, {-12, -8}, -10},
                                           ReleaseCase{"BeyondTheEndHalved", -1800, {-38, 14}, 5},
                                           ReleaseCase{"TwoThenThreeIsBelowThreshold", -800, {2, 3}, 0},
                                           ReleaseCase{"NoFrameTickBetween", -800, {}, 0},
                                           ReleaseCase{"OneTickOfFourteenCountsThePress", -800, {14}, 7}),
                         cases::ByLabel{});

// --- coasting and the spring back ---

TEST_F(KineticScrollTest, CoastsFromTenForThirtySixTicksAndStopsAtSpeedBelowATenth) {
    build("AreaHost", 2000);
    list->setY(kAreaY - 800);
    drag({5, 12, 8});
    release();
    const double from = y();
    periods(1);
    // Each tick takes 0.276 off the speed, a fixed amount and not a share of it.
    EXPECT_NEAR(area->velocity(V), 9.724, 1e-9);
    periods(1);
    EXPECT_NEAR(area->velocity(V), 9.448, 1e-9);
    // Stops the clock at 35.5 periods, halfway between the tick that must still run and the one
    // that must end the coasting.
    periods(33.5);
    EXPECT_TRUE(area->coasting(V)); // 35 ticks
    periods(1);
    EXPECT_FALSE(area->coasting(V)); // the 36th
    EXPECT_NEAR(area->velocity(V), 0.064, 1e-9);
    // The speed is lowered first and then added to the place, so the sum runs over 10 - 0.276k for
    // k from 1 to 36: 360 - 183.816 = 176.184.
    EXPECT_NEAR(y() - from, 176.184, 1e-9);
    periods(20);
    EXPECT_NEAR(y() - from, 176.184, 1e-9);
}

TEST_F(KineticScrollTest, ReleasedBeyondItsStartItComesBackInElevenTicks) {
    build("AreaHost", 2000);
    // Held still 180 below the press, the item settles 120 beyond its start.
    drag({180});
    // Time for the held item to settle. It also leaves the last frames without movement, so the
    // release has no momentum.
    for (int i = 0; i < 80; ++i)
        rt.advanceFrames(1);
    EXPECT_NEAR(y(), kAreaY + 120, 1e-9);
    release();
    EXPECT_EQ(area->velocity(V), 0);
    periods(1);
    // The pull back grows by 1.84 each tick, so the item speeds up towards its start.
    EXPECT_NEAR(area->velocity(V), -1.84, 1e-9);
    periods(1);
    EXPECT_NEAR(area->velocity(V), -3.68, 1e-9);
    periods(8.5);
    // Ten ticks cover 1.84 × 55 = 101.2 of the 120. The eleventh would bring it to 121.44, past
    // the start, so the item is put exactly on its start and the timer ends.
    EXPECT_TRUE(area->coasting(V)); // 10 ticks
    EXPECT_GT(y(), kAreaY);
    periods(1);
    EXPECT_FALSE(area->coasting(V));
    EXPECT_EQ(y(), kAreaY);
}

struct FlickCase {
    const char* label;
    double startOffset;
    std::vector<double> dys;
    double restOffset; // from the zero position: 0 the start, -1700 the end
    friend void PrintTo(const FlickCase& c, std::ostream* os) { *os << c.label; }
};

class Flick : public KineticScrollTest, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(Flick, ComesToRestExactlyOnTheEndItPassed) {
    build("AreaHost", 2000);
    list->setY(kAreaY + GetParam().startOffset);
    drag(GetParam().dys);
    release();
    // Far more time than the flick, the pass beyond the end and the spring back need together.
    periods(2000);
    EXPECT_FALSE(area->coasting(V));
    // Exact on purpose: the item is placed on the end, not merely brought near it. -1700 is the
    // window's 300 less the item's 2000.
    EXPECT_EQ(y(), kAreaY + GetParam().restOffset);
}

INSTANTIATE_TEST_SUITE_P(Cases, Flick,
                         ::testing::Values(FlickCase{"DownPastTheStart", -300, {40, 40}, 0},
                                           FlickCase{"UpPastTheEnd", -1400, {-40, -40}, -1700},
                                           FlickCase{"HeldBeyondTheEnd", -1650, {-200, 0, 0, 0, 0, 0, 0, 0}, -1700}),
                         cases::ByLabel{});

TEST_F(KineticScrollTest, TapAtRestMovesNothingAndShowsTheThumbOnce) {
    build();
    auto thumb = area->thumbV();
    EXPECT_EQ(thumb->alpha(), 0);
    drag({});
    release();
    periods(1);
    // A tap starts the timer even with no momentum; an item on its zero has nothing to do, and the
    // first tick ends it.
    EXPECT_FALSE(area->coasting(V));
    EXPECT_EQ(y(), kAreaY);
    EXPECT_DOUBLE_EQ(thumb->alpha(), 0.5);
}

TEST_F(KineticScrollTest, PressOutsideWhileCoastingStopsTheItemWhereItIs) {
    build("AreaHost", 2000);
    list->setY(kAreaY - 800);
    drag({5, 30, 30});
    release();
    periods(5);
    ASSERT_TRUE(area->coasting(V));
    const double at = y();
    stage().pointerDown({20, 700}); // outside the window
    // The press is heard on the whole stage, so it ends the coasting even though it lies outside
    // the window.
    EXPECT_FALSE(area->coasting(V));
    EXPECT_EQ(y(), at);
    // A press outside starts no drag: the moves and the release after it leave the item alone.
    stage().pointerMove({20, 600});
    rt.advanceFrames(3);
    stage().pointerUp({20, 600});
    periods(20);
    EXPECT_EQ(y(), at);
}

TEST_F(KineticScrollTest, PressOutsideBringsAnItemBeyondItsStartBackAtOnceButNotOneBeyondItsEnd) {
    build("AreaHost", 2000);
    // Pulls the item down from its zero, so it is beyond its start when the pointer lets go.
    drag({90});
    release();
    periods(1);
    ASSERT_GT(y(), kAreaY);
    stage().pointerDown({20, 700});
    // Placed at once by the press, without the spring's ticks.
    EXPECT_EQ(y(), kAreaY);
    stage().pointerUp({20, 700});

    list->setY(kAreaY - 1750); // 50 beyond the end
    stage().pointerDown({20, 700});
    stage().pointerUp({20, 700});
    periods(50);
    // Beyond the end the same press neither places the item nor starts its timer, so it stays even
    // after 50 periods.
    EXPECT_EQ(y(), kAreaY - 1750);
}

// --- the thumb ---

struct ThumbCase {
    const char* label;
    const char* host;  // AreaHost 600 x 300, ShortAreaHost 600 x 100, MLBHost squeeze 0.7
    double itemH;
    double offset;     // the item's place from its zero when the thumb is written
    double length;
    double top;        // the thumb's y from the area's top
    friend void PrintTo(const ThumbCase& c, std::ostream* os) { *os << c.label; }
};

class ThumbPlace : public KineticScrollTest, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(ThumbPlace, LengthAndPlaceFollowTheItem) {
    const ThumbCase& c = GetParam();
    build(c.host, c.itemH);
    auto thumb = area->thumbV();
    // The thumb takes its overshoot from the item's real place, so the item has to be moved before
    // the thumb is written.
    list->setY(kAreaY + c.offset);
    const double range = c.itemH - area->areaHeight();
    // 0 is the start and 1 the end; beyond the start it is negative, and 500 of 450 gives about
    // 1.11.
    thumb->setPercent(-c.offset / range);
    // The length at rest is window × window / item, 300 × 300 / 750 = 120, and at least 35. Each
    // unit beyond an end takes one off it, down to 5, or 0.7 with the squeeze: 120 - 35 = 85.
    EXPECT_NEAR(thumb->length(), c.length, 1e-9);
    // The track runs from 5 to 295. Halfway, a thumb of 120 stands at 5 + 170 / 2 = 90. Beyond the
    // end its foot stays at 295, so a length of 70 starts at 225.
    EXPECT_NEAR(thumb->y() - kAreaY, c.top, 1e-9);
    EXPECT_NEAR(thumb->height(), c.length, 1e-9); // drawn, not scaled
    EXPECT_EQ(thumb->scaleY(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThumbPlace,
                         ::testing::Values(ThumbCase{"AtZero", "AreaHost", 750, 0, 120, 5},
                                           ThumbCase{"Halfway", "AreaHost", 750, -225, 120, 90},
                                           ThumbCase{"AtTheEnd", "AreaHost", 750, -450, 120, 175},
                                           ThumbCase{"FiftyBeyondTheStart", "AreaHost", 750, 50, 70, 5},
                                           ThumbCase{"FarBeyondTheStartIsFive", "AreaHost", 750, 150, 5, 5},
                                           ThumbCase{"FiftyBeyondTheEnd", "AreaHost", 750, -500, 70, 225},
                                           ThumbCase{"SqueezedByPointSeven", "MLBHost", 750, 50, 85, 5},
                                           ThumbCase{"ShortestInitialIs35", "ShortAreaHost", 400, 0, 35, 5},
                                           ThumbCase{"ThirdOfTheArea", "AreaHost", 900, 0, 100, 5}),
                         cases::ByLabel{});

TEST_F(KineticScrollTest, ThumbsRunInsideTheRightAndBottomEdges) {
    build("AreaHost", 750, 3, 1200);
    const QRectF v = area->thumbV()->bounds(host.get());
    // The window's right edge is at 640: the thumb is 10 wide and keeps 5 from the edge.
    EXPECT_NEAR(v.left(), 625, 1e-9);
    EXPECT_NEAR(v.right(), 635, 1e-9);
    EXPECT_NEAR(v.top(), kAreaY + 5, 1e-9);
    const QRectF h = area->thumbH()->bounds(host.get());
    EXPECT_NEAR(h.left(), kAreaX + 5, 1e-9);
    EXPECT_NEAR(h.bottom(), kAreaY + 300 - 5, 1e-9);
    EXPECT_NEAR(h.top(), kAreaY + 300 - 15, 1e-9);
    EXPECT_NEAR(h.width(), 600 * 600 / 1200.0, 1e-9);
}

TEST_F(KineticScrollTest, ThumbFadesOutThirteenTicksAfterAMove) {
    build();
    auto thumb = area->thumbV();
    thumb->show();
    // The fade ticks every 4 ms. At 49 ms twelve ticks have run, and 4 ms later the thirteenth
    // takes the rest away.
    rt.advance(4 * 12 + 1);
    EXPECT_GT(thumb->alpha(), 0);
    EXPECT_TRUE(thumb->fading());
    rt.advance(4);
    EXPECT_EQ(thumb->alpha(), 0);
    EXPECT_FALSE(thumb->fading());
}

// --- the four classes ---

struct KindCase {
    const char* label;
    const char* host;
    const char* area;
    const char* thumb;
    double scrunch;
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.label; }
};

class Kinds : public KineticScrollTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(Kinds, DifferOnlyInTheirNamesAndTheThumbsSqueeze) {
    build(GetParam().host);
    EXPECT_EQ(area->className(), QLatin1String(GetParam().area));
    EXPECT_EQ(area->thumbV()->className(), QLatin1String(GetParam().thumb));
    EXPECT_EQ(area->thumbV()->scrunchFactor(), GetParam().scrunch);
    // The drag shows that each pair is wired to its own host and follows the finger in the same
    // way.
    drag({-20, -20});
    EXPECT_EQ(y(), kAreaY - 40);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Kinds,
                         ::testing::Values(KindCase{"scoresMLBarea", "AreaHost", "scoresMLBarea", "scoresMLBthumb", 1},
                                           KindCase{"IOSScrollAreaLADpr", "LADprHost", "IOSScrollAreaLADpr", "IOSScrollThumbLADpr", 1},
                                           KindCase{"IOSScrollAreaMLB", "MLBHost", "IOSScrollAreaMLB", "IOSScrollThumbMLB", 0.7},
                                           KindCase{"IOSScrollAreaNBAst", "NBAstHost", "IOSScrollAreaNBAst", "IOSScrollThumbNBAst", 0.7}),
                         cases::ByLabel{});

// --- mended cases ---

struct FitCase {
    const char* label;
    double itemH;
    std::vector<double> dys;
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.label; }
};

class ContentThatFits : public KineticScrollTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ContentThatFits, AlwaysComesToRestOnItsZero) {
    build("AreaHost", GetParam().itemH);
    const double L0 = area->thumbV()->initHeight();
    EXPECT_TRUE(std::isfinite(L0));
    // Item heights below 300 would ask for more than the window, and 0 for a division by zero. The
    // length is therefore held to the window's 300 less 5 at either end.
    EXPECT_EQ(L0, 290); // the whole track
    drag(GetParam().dys);
    release();
    periods(3000);
    EXPECT_FALSE(area->coasting(V));
    EXPECT_EQ(y(), kAreaY);
    // With no range to scroll, the item's share of it would be 0 / 0; this catches such a value
    // before it is drawn.
    EXPECT_TRUE(std::isfinite(area->thumbV()->y()));
    EXPECT_TRUE(std::isfinite(area->thumbV()->length()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ContentThatFits,
                         ::testing::Values(FitCase{"AsTallAsTheAreaTapped", 300, {}},
                                           FitCase{"AsTallAsTheAreaFlickedUp", 300, {-40, -40}},
                                           FitCase{"ShorterFlickedUp", 120, {-40, -40}},
                                           FitCase{"ShorterFlickedDown", 120, {40, 40}},
                                           FitCase{"ShorterHeldUp", 120, {-100, 0, 0, 0}},
                                           FitCase{"EmptyFlickedUp", 0, {-40, -40}},
                                           FitCase{"EmptyFlickedDown", 0, {30, 30}}),
                         cases::ByLabel{});

TEST_F(KineticScrollTest, AnItemDrawnAboveItsOriginEndsWhereItsFarEdgeMeetsTheWindowsFoot) {
    place("AreaHost", 600, 750);
    // A tab far above the content counts in the item's length but not in how far it scrolls.
    auto tab = std::make_shared<stage::Shape>();
    tab->graphics().beginFill(0x000000);
    tab->graphics().drawRect(0, -1000, 600, 50);
    tab->graphics().endFill();
    list->addChild(tab);
    area->setItem(QStringLiteral("list"));
    // From the tab's top at -1000 to the content's foot at 750.
    EXPECT_EQ(area->axis(V).S, 1750);
    // Only what lies below the origin can be scrolled to: 750 less the window's 300. With the tab
    // counted in, the item could be pushed far past its last row.
    EXPECT_EQ(area->axis(V).end(), kAreaY - 450);
    drag({-60, -60, -60});
    release();
    periods(3000);
    EXPECT_EQ(y(), kAreaY - 450);
    auto thumb = area->thumbV();
    EXPECT_NEAR(thumb->initHeight(), 300 * 300 / 1750.0, 1e-9); // the length as measured
    // The thumb's foot meets the end of its track when the item does, although its length comes
    // from 1750 and its travel from 450.
    EXPECT_NEAR(thumb->y() + thumb->length(), kAreaY + 295, 1e-9); // the track's end at the end
}

TEST_F(KineticScrollTest, PressOnAPanelAboveThePageDragsNothingBeneath) {
    build("AreaHost", 2000);
    // An options panel over the whole window, from outside the page.
    auto panel = std::make_shared<stage::Shape>();
    auto& g = panel->graphics();
    g.beginFill(0xffffff);
    g.drawRect(0, 0, 640, 960);
    g.endFill();
    auto panelClip = std::make_shared<stage::Container>();
    panelClip->addChild(panel);
    stage().addChild(panelClip);
    // The press lies inside the area's window and the area listens on the whole stage, so it has
    // to find out that the panel is on top.
    drag({-30, -30, -30});
    EXPECT_FALSE(area->dragging());
    release();
    periods(50);
    EXPECT_EQ(y(), kAreaY);

    stage().removeChild(panelClip.get());
    // The same press with the panel gone does drag, so the panel alone held it back before.
    drag({-30, -30});
    EXPECT_EQ(y(), kAreaY - 60);
    release();
}

TEST_F(KineticScrollTest, LeavingTheStageStopsEverythingAndTakesTheListenersAway) {
    build("AreaHost", 2000);
    EXPECT_TRUE(stage().hasListener(stage::EventType::Press));
    list->setY(kAreaY - 800);
    drag({5, 30, 30});
    release();
    periods(3);
    ASSERT_TRUE(area->coasting(V));
    // Takes away the host and not the area itself: leaving the stage along with a parent must stop
    // it just the same.
    stage().removeChild(host.get());
    EXPECT_FALSE(area->coasting(V));
    EXPECT_FALSE(stage().hasListener(stage::EventType::Press));
    EXPECT_FALSE(stage().hasListener(stage::EventType::Release));
    const double at = y();
    // Time for a timer left running to show itself by moving the item.
    periods(50);
    EXPECT_EQ(y(), at);

    // Back on the stage it listens again; destroyed, it leaves nothing behind.
    stage().addChild(host);
    EXPECT_TRUE(stage().hasListener(stage::EventType::Press));
    // Left without a release, so that the area goes while its release listener is still on the
    // stage.
    drag({-10});
    EXPECT_TRUE(stage().hasListener(stage::EventType::Release));
    area->parent()->removeChild(area.get());
    // Gives up the fixture's own reference, so that the area can be destroyed and not only
    // removed.
    area.reset();
    EXPECT_FALSE(stage().hasListener(stage::EventType::Press));
    EXPECT_FALSE(stage().hasListener(stage::EventType::Release));
    // The pointer was still down. This release must not call back into the area that has gone.
    stage().pointerUp({340, 250});
}

} // namespace
