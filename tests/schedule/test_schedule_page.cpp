// The schedule page as the root builds it: the month strip with its seven calendars, the start
// month from the stored positions file, the month bar's jumps, paging by the swipe pager, and the
// city title with the bar's labels in the club's away colour.
#include "platform/testing/FakeServices.h"
#include "schedule/Classes.h"
#include "schedule/ClippingWindow.h"
#include "schedule/MonthBar.h"
#include "schedule/MonthStrip.h"
#include "schedule/SchedulePage.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

#include <gtest/gtest.h>

#include <set>

using platform::Folder;
using schedule::mcTEAMmainLAD_7;

namespace {

const QString kPositions = QStringLiteral("data/coords.xml");
const QString kTeamFile = QStringLiteral("data/currentMLB.xml");
// The designed title and label looks.
const QString kDesignedTitle = QStringLiteral("SCHEDULE");
constexpr quint32 kDesignedTitleColour = 0xffffff;
constexpr quint32 kDesignedLabelColour = 0x0b2545;

QByteArray positions(const QByteArray& attributes) {
    return "<coords><mlb " + attributes + "/></coords>";
}

QByteArray team(const QByteArray& info) { return "<team><Info>" + info + "</Info></team>"; }

class SchedulePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.symbols().loadArt(QStringLiteral(":/art"));
        schedule::registerClasses(runtime.symbols());
    }

    // The page as root frame 3 builds it, on the stage at (0, 0); its reads wait until deliver().
    std::shared_ptr<mcTEAMmainLAD_7> build() {
        auto page = runtime.symbols().createAs<mcTEAMmainLAD_7>(QStringLiteral("mcTEAMmainLAD_7"));
        if (!page)
            throw std::runtime_error("no schedule page symbol");
        runtime.stage().addChild(page);
        return page;
    }

    stage::Stage& stage() { return runtime.stage(); }
    static std::shared_ptr<stage::Container> strip(const mcTEAMmainLAD_7& page) {
        return page.child<stage::Container>(QStringLiteral("_container"));
    }
    static std::shared_ptr<stage::Clip> bar(const mcTEAMmainLAD_7& page) {
        return page.child<stage::Clip>(QStringLiteral("bottomNav"));
    }
    static stage::TextField& title(const mcTEAMmainLAD_7& page) {
        return *page.child<stage::TextField>(QStringLiteral("cityName"));
    }
    static QPointF centreOf(const stage::DisplayObject& o) { return o.bounds(nullptr).center(); }
    QPointF button(const mcTEAMmainLAD_7& page, const char* name) {
        auto b = bar(page)->childByName(QLatin1String(name));
        if (!b)
            throw std::runtime_error(std::string("no button ") + name);
        return centreOf(*b);
    }

    // A finger on the calendar: press, move in frame steps, release.
    void drag(double fromX, double toX, double ms, int steps) {
        stage().pointerDown({fromX, 400});
        for (int i = 1; i <= steps; ++i) {
            runtime.advance(ms / steps);
            stage().pointerMove({fromX + (toX - fromX) * i / steps, 400});
        }
        stage().pointerUp({toX, 400});
    }
    void flickLeft() { drag(400, 330, 50, 3); }
    void settle() { runtime.advance(800); }

    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
};

TEST_F(SchedulePageTest, OpensOnMarchWithTheStripBeneathItsWindowAndEveryOtherPart) {
    auto page = build();
    fakes.deliver(); // no positions file, no team data file: no completion comes
    auto s = strip(*page);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->x(), 0);
    EXPECT_EQ(s->y(), 0);
    EXPECT_EQ(page->pager().currentPanelIndex(), 0);
    EXPECT_EQ(page->childIndex(s.get()), 0);

    auto window = page->clippingWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(page->childIndex(window.get()), 1);
    EXPECT_EQ(window->x(), 0);
    EXPECT_EQ(window->y(), 0);
    EXPECT_EQ(window->windowWidth(), 1024);
    EXPECT_EQ(window->windowHeight(), 706);
    EXPECT_TRUE(window->smoothing());
    EXPECT_FALSE(window->bitmapMode());
    EXPECT_EQ(s->mask(), window->childAt(0));
    EXPECT_EQ(page->pager().panelCount(), 7);

    // The strip's layout: month i at strip x 120 + 800 i, so with the strip on month i that
    // month's calendar stands at x 120 of the page.
    const auto& months = schedule::PanelsTEAM_8::monthNames();
    const char* classes[] = {"marTEAM_29", "aprTEAM_9", "mayTEAM_14", "juneTEAM_17",
                             "julyTEAM_20", "augTEAM_23", "septTEAM_26"};
    for (int i = 0; i < 7; ++i) {
        auto calendar = s->childByName(months[size_t(i)]);
        ASSERT_TRUE(calendar) << i;
        EXPECT_EQ(calendar->className(), QLatin1String(classes[i]));
        EXPECT_EQ(calendar->x(), 120 + 800.0 * i);
        s->setX(-800.0 * i);
        EXPECT_EQ(calendar->localToStage({0, 0}).x(), 120);
    }
    EXPECT_EQ(title(*page).text(), kDesignedTitle);
}

TEST(MonthStrip, LaysOutTheSevenCalendarsWhereverTheArtPutsThem) {
    stage::Runtime runtime;
    runtime.symbols().loadArt(QStringLiteral(DUGBY_FIXTURES "/strip"));
    schedule::registerClasses(runtime.symbols());
    auto s = runtime.symbols().createAs<schedule::PanelsTEAM_8>(QStringLiteral("PanelsTEAM_8"));
    ASSERT_TRUE(s);
    const auto& months = schedule::PanelsTEAM_8::monthNames();
    const double designedY[] = {100, 0, 0, 12, 40, 5, 7}; // March to September, as the art has them
    for (int i = 0; i < 7; ++i) {
        auto calendar = s->childByName(months[size_t(i)]);
        ASSERT_TRUE(calendar) << i;
        EXPECT_EQ(calendar->x(), 120 + 800.0 * i) << months[size_t(i)].toStdString();
        EXPECT_EQ(calendar->y(), designedY[i]) << months[size_t(i)].toStdString(); // heights are the design's
    }
}

TEST_F(SchedulePageTest, PositionsFileNamingJuneOpensOnJuneAndAFlickLeftShowsJuly) {
    fakes.storage->put(Folder::Storage, kPositions, positions("XPOSITION=\"-2400\" YPOSITION=\"0\""));
    auto page = build();
    EXPECT_EQ(strip(*page)->x(), 0); // March until the read completes
    fakes.deliver();
    EXPECT_EQ(strip(*page)->x(), -2400);
    EXPECT_EQ(page->pager().currentPanelIndex(), 3);

    // A slow short drag snaps back to June; a flick left goes on to July.
    drag(400, 300, 2000, 120);
    settle();
    EXPECT_EQ(strip(*page)->x(), -2400);
    flickLeft();
    settle();
    EXPECT_EQ(strip(*page)->x(), -3200);
    EXPECT_EQ(page->pager().currentPanelIndex(), 4);
}

TEST_F(SchedulePageTest, StartPositionsAndWhatTheyLeaveAlone) {
    struct Case {
        const char* what;
        QByteArray file;
        double x, y;
        int panel;
    };
    // Before each file is read the month bar has put the strip on June.
    const Case cases[] = {
        {"April, 30 lower", positions("XPOSITION=\"-800\" YPOSITION=\"30\""), -800, 30, 1},
        {"September, blanks around", positions("XPOSITION=\" -4800 \""), -4800, 0, 6},
        {"no mlb: March", "<coords><other XPOSITION=\"-800\"/></coords>", 0, 0, 0},
        {"mlb without attributes: March", positions(""), 0, 0, 0},
        {"an x between months keeps June current", positions("XPOSITION=\"-2000\""), -2000, 0, 3},
        {"x that is no number", positions("XPOSITION=\"left\" YPOSITION=\"0\""), -2400, 0, 3},
        {"y that is no number", positions("XPOSITION=\"-800\" YPOSITION=\"#1\""), -2400, 0, 3},
        {"x beyond any number", positions("XPOSITION=\"-1e999\""), -2400, 0, 3},
        {"no XML", "<coords><mlb XPOSITION=\"-800\">", -2400, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes.storage->put(Folder::Storage, kPositions, c.file);
        auto page = build();
        stage().pointerMove(button(*page, "junBTN"));
        ASSERT_EQ(strip(*page)->x(), -2400);
        fakes.deliver();
        EXPECT_EQ(strip(*page)->x(), c.x);
        EXPECT_EQ(strip(*page)->y(), c.y);
        EXPECT_EQ(page->pager().currentPanelIndex(), c.panel);
        stage().pointerMove({0, 0});
        stage().removeChild(page.get());
    }
}

TEST_F(SchedulePageTest, StartPositionBelowHoldsUntilTheFirstDragMovesTheStrip) {
    fakes.storage->put(Folder::Storage, kPositions, positions("XPOSITION=\"-800\" YPOSITION=\"30\""));
    auto page = build();
    fakes.deliver();
    EXPECT_EQ(strip(*page)->y(), 30);
    stage().pointerDown({300, 400});
    stage().pointerUp({300, 400}); // a tap: nothing moved
    settle();
    EXPECT_EQ(strip(*page)->y(), 30);
    drag(300, 280, 1000, 60);
    settle();
    EXPECT_EQ(strip(*page)->x(), -800);
    EXPECT_EQ(strip(*page)->y(), 0);
}

TEST_F(SchedulePageTest, SlidingAlongTheMonthBarJumpsThroughEachMonthToSeptember) {
    auto page = build();
    fakes.deliver();
    auto b = bar(*page);
    for (const QString& name : schedule::bottombar_33::buttonNames()) {
        auto button = b->childByName(name);
        ASSERT_TRUE(button) << name.toStdString();
        EXPECT_TRUE(button->buttonMode()) << name.toStdString();
    }
    EXPECT_FALSE(b->childByName(QStringLiteral("marBTN")));

    // A mouse sliding over the bar, no button pressed, and then a finger down on April sliding
    // to September: each month shows on the way, and September stays.
    for (bool fingerDown : {false, true}) {
        SCOPED_TRACE(fingerDown ? "finger" : "mouse");
        page->child<stage::Container>(QStringLiteral("_container"))->setX(0);
        const QPointF from = button(*page, "aprBTN"), to = button(*page, "sepBTN");
        std::set<double> shown;
        if (fingerDown)
            stage().pointerDown(from);
        else
            stage().pointerMove(from);
        shown.insert(strip(*page)->x());
        for (int i = 1; i <= 50; ++i) {
            runtime.advance(10);
            stage().pointerMove(from + (to - from) * (i / 50.0));
            shown.insert(strip(*page)->x());
        }
        if (fingerDown)
            stage().pointerUp(to);
        settle();
        EXPECT_EQ(shown, (std::set<double>{-800, -1600, -2400, -3200, -4000, -4800}));
        EXPECT_EQ(strip(*page)->x(), -4800);
        EXPECT_EQ(page->pager().currentPanelIndex(), 6);
        stage().pointerMove({320, 400});
    }
    // From September a flick right pages back to August: the jump made September current.
    drag(300, 370, 50, 3);
    settle();
    EXPECT_EQ(strip(*page)->x(), -4000);
}

TEST_F(SchedulePageTest, AMonthBarJumpStaysThroughTapsDragsAndARunningSnap) {
    auto page = build();
    fakes.deliver();
    stage().pointerMove(button(*page, "junBTN"));
    EXPECT_EQ(strip(*page)->x(), -2400);
    stage().pointerDown({320, 400}); // a tap on the calendar
    stage().pointerUp({320, 400});
    settle();
    EXPECT_EQ(strip(*page)->x(), -2400);
    drag(320, 250, 2000, 120); // slow and short
    settle();
    EXPECT_EQ(strip(*page)->x(), -2400);

    flickLeft(); // toward July ...
    runtime.advanceFrames(3);
    stage().pointerMove(button(*page, "augBTN")); // ... and August during the snap
    settle();
    EXPECT_EQ(strip(*page)->x(), -4000);
    EXPECT_EQ(page->pager().currentPanelIndex(), 5);
}

TEST_F(SchedulePageTest, CityTitleInCapitalsAndTheAwayColourWithTheBarsLabels) {
    struct Case {
        const char* what;
        QByteArray file;
        QString title;
        quint32 titleColour;
        quint32 labelColour;
    };
    const QByteArray away = "<awayColor>0xFF5910</awayColor>";
    const Case cases[] = {
        {"a city", team("<teamCity>New York</teamCity>" + away), "NEW YORK", 0xff5910, 0xff5910},
        {"small and mixed letters, blanks around", team("<teamCity>\n  san Francisco </teamCity><awayColor>16711680</awayColor>"),
         "SAN FRANCISCO", 0xff0000, 0xff0000},
        {"no away colour: black", team("<teamCity>Boston</teamCity>"), "BOSTON", 0x000000, 0x000000},
        // The city is the one value the title needs given once: with two, neither the text nor
        // the colour is set, while the bar, which reads only the colour, still takes it.
        {"the city twice", team("<teamCity>New York</teamCity><teamCity>Queens</teamCity>" + away),
         kDesignedTitle, kDesignedTitleColour, 0xff5910},
        {"the city twice in two Info elements",
         "<team><Info><teamCity>New York</teamCity>" + away + "</Info><Info><teamCity>Queens</teamCity></Info></team>",
         kDesignedTitle, kDesignedTitleColour, 0xff5910},
        {"no city", team(away), kDesignedTitle, kDesignedTitleColour, 0xff5910},
        {"a city holding elements", team("<teamCity>New <b>York</b></teamCity>" + away), kDesignedTitle,
         kDesignedTitleColour, 0xff5910},
        {"no XML", "<team><Info><teamCity>New York</teamCity>", kDesignedTitle, kDesignedTitleColour,
         kDesignedLabelColour},
        // A stored file with nothing in it is text that is no document: nothing changes.
        {"an empty file", QByteArray(), kDesignedTitle, kDesignedTitleColour, kDesignedLabelColour},
        {"only an XML declaration", "<?xml version=\"1.0\"?>\n", kDesignedTitle, kDesignedTitleColour,
         kDesignedLabelColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakes.storage->put(Folder::Storage, kTeamFile, c.file);
        auto page = build();
        fakes.deliver();
        EXPECT_EQ(title(*page).text(), c.title);
        EXPECT_EQ(title(*page).textColor(), c.titleColour);
        for (const QString& name : schedule::bottombar_33::labelNames()) {
            auto label = bar(*page)->child<stage::TextField>(name);
            ASSERT_TRUE(label) << name.toStdString();
            EXPECT_EQ(label->textColor(), c.labelColour) << name.toStdString();
        }
        stage().removeChild(page.get());
    }
}

} // namespace
