// The schedule's scroll page under the month bar and the key at the head of its content: the
// club's own day squares and colours, the season's lines from the team data file, and the
// designed look whenever the calendars would keep theirs.
#include "platform/testing/FakeServices.h"
#include "schedule/Classes.h"
#include "schedule/SchedulePage.h"
#include "schedule/ScheduleScroll.h"
#include "schedule/SeasonKey.h"
#include "shell/TeamData.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"
#include "stage/TouchScroll.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::Folder;
using schedule::SeasonKey;

const QString kTeamFile = QStringLiteral("data/currentMLB.xml");

// A fixture that can't be opened comes back as an empty array, so callers notice it through their
// own checks.
QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(DUGBY_FIXTURES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Key : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.symbols().loadArt(QStringLiteral(":/art"));
        schedule::registerClasses(runtime.symbols());
    }
    // The team file must be in fakes.storage before this is called: deliver() completes the
    // waiting reads, and the key is returned with their outcome already shown. EXPECT is used
    // because ASSERT can't stand in a function that returns a value, so callers assert the pointer
    // themselves.
    std::shared_ptr<SeasonKey> build() {
        auto key = runtime.symbols().createAs<SeasonKey>(SeasonKey::kSymbol);
        EXPECT_TRUE(key);
        fakes.deliver();
        return key;
    }
    static QString textOf(const SeasonKey& k, const char* name) {
        const auto t = k.child<stage::TextField>(QLatin1String(name));
        // A missing field gives a text of its own, so that an expected empty line also proves that
        // the field is there.
        return t ? t->text() : QStringLiteral("<none>");
    }
    static quint32 colourOf(const SeasonKey& k, const char* name) {
        const auto t = k.child<stage::TextField>(QLatin1String(name));
        // The fallback has bits above the 24 of a 0xRRGGBB colour, so a missing field can't pass
        // for a coloured one.
        return t ? t->textColor() : 0xdeadbeef;
    }
    // The symbols drawn in a square, bottom first.
    static QStringList drawnIn(const SeasonKey& k, const char* square) {
        QStringList out;
        if (const auto c = k.child<stage::Container>(QLatin1String(square)))
            for (const auto& child : c->children())
                out << child->className();
        return out;
    }

    // Declared before the runtime, so it is constructed first and destroyed last: the services
    // outlast the runtime and the objects it holds.
    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
};

TEST_F(Key, ShowsTheClubsOwnSquaresInItsColoursAndTheSeasonsLines) {
    fakes.storage->put(Folder::Storage, kTeamFile, fixture("key_season.xml"));
    const auto key = build();
    ASSERT_TRUE(key);
    // The designed symbol stays at the bottom and the club's own is drawn over it, so two names
    // are expected in this order, not one replaced by the other.
    EXPECT_EQ(drawnIn(*key, "homeDay"), QStringList({"HomeDayBall", "HomeDayBallRed"}));
    EXPECT_EQ(drawnIn(*key, "awayDay"), QStringList({"AwayDayPlane", "AwayDayPlaneDark"}));
    for (const char* t : {"homeDate", "homeOpp", "homeTime"})
        EXPECT_EQ(colourOf(*key, t), 0x123456u) << t;
    for (const char* t : {"awayDate", "awayOpp", "awayTime"})
        EXPECT_EQ(colourOf(*key, t), 0x00ff00u) << t;

    EXPECT_EQ(textOf(*key, "seasonTitle"), "The 2031 season");
    // Off days before the first game and after the last are no days of the season.
    EXPECT_EQ(textOf(*key, "seasonGames"), "2 home games · 2 away games · 1 off day");
    EXPECT_EQ(textOf(*key, "firstGame"), "First game: Fri 27 March, at home to PHI");
    EXPECT_EQ(textOf(*key, "lastGame"), "Last game: Sun 27 September, away at WSH");
    EXPECT_EQ(textOf(*key, "allStarBreak"), "All-Star break: Mon 13 – Thu 16 July");
    EXPECT_EQ(textOf(*key, "seasonNote"), "Opening Day: March 27 & 28.");
}

TEST_F(Key, KeepsItsDesignedLookWhereTheCalendarsKeepTheirs) {
    const QByteArray good = fixture("key_season.xml");
    ASSERT_FALSE(good.isEmpty());
    // replace() works in place, hence a copy for each variant. It changes nothing when the search
    // text isn't found, so these texts must match the fixture exactly; otherwise the variant would
    // still be the good file and its case would fail.
    QByteArray notADaySymbol = good;
    notADaySymbol.replace("HomeDayBallRed", "SeasonKey");
    QByteArray noAway = good;
    noAway.replace("<dayAway myclass=\"AwayDayPlaneDark\"/>", "");
    // An absent file and a stored empty one are different cases, which is why the file is
    // optional: nullopt removes it, while QByteArray() stores zero bytes. Half of the good file
    // ends before its root is closed and so is no well-formed XML.
    const struct {
        const char* label;
        std::optional<QByteArray> file;
    } cases[] = {
        {"noFile", std::nullopt},
        {"notXml", good.left(good.size() / 2)},
        {"emptyFile", QByteArray()},
        {"onlyDeclaration", QByteArray("<?xml version=\"1.0\"?>\n")},
        {"homeNamesNoDaySymbol", notADaySymbol},
        {"noAwaySymbol", noAway},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The storage lasts through the whole loop, so each case must overwrite or remove what the
        // one before it left there.
        if (c.file)
            fakes.storage->put(Folder::Storage, kTeamFile, *c.file);
        else
            fakes.storage->remove(Folder::Storage, kTeamFile);
        const auto key = build();
        ASSERT_TRUE(key);
        // Both squares are expected to keep their design even when just one side is at fault: with
        // noAwaySymbol the home symbol is still good, yet it isn't drawn. The season's lines stay
        // out as well, though the same file could supply them.
        EXPECT_EQ(drawnIn(*key, "homeDay"), QStringList({"HomeDayBall"}));
        EXPECT_EQ(drawnIn(*key, "awayDay"), QStringList({"AwayDayPlane"}));
        EXPECT_EQ(colourOf(*key, "homeOpp"), 0xffffffu);
        EXPECT_EQ(colourOf(*key, "awayOpp"), 0x1c2430u);
        EXPECT_EQ(textOf(*key, "seasonTitle"), "The season");
        EXPECT_EQ(textOf(*key, "firstGame"), "");
    }
}

TEST(KeyLines, SayWhatASeasonWithoutGamesOrBreakHolds) {
    const auto data = shell::TeamData::parse(
        "<t><july><headerData/><fri3><home><date>17</date></home><type XPOSITION=\"1\"/></fri3></july></t>");
    ASSERT_TRUE(data);
    // The one cell, fri3 with date 17, must give "Fri 17 July": the document's only weekday is in
    // the cell's name, and its month in the section's. Its XPOSITION of 1 counts as a home game.
    // The count line takes the singular for 1 and the plural for 0.
    const SeasonKey::Season s = SeasonKey::summarise(*data);
    EXPECT_EQ(SeasonKey::titleLine(s), "The season");
    EXPECT_EQ(SeasonKey::gamesLine(s), "1 home game · 0 away games · 0 off days");
    // No month title in the file: the month's own name; no opponent: home or away alone.
    EXPECT_EQ(SeasonKey::gameLine("First game", s.first), "First game: Fri 17 July, at home");
    EXPECT_EQ(SeasonKey::allStarLine(s), "All-Star break: not in the schedule");
    // A season without a game is passed as nullopt, and the line then says so instead of naming a
    // day.
    EXPECT_EQ(SeasonKey::gameLine("Last game", std::nullopt), "Last game: none in the schedule yet");
}

// deliver() isn't called here, so the placement is checked as it stands before any file has been
// read.
TEST(ScheduleScrollPlace, UnderTheMonthBarWithTheKeyInViewOnEveryScreen) {
    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
    runtime.symbols().loadArt(QStringLiteral(":/art"));
    schedule::registerClasses(runtime.symbols());
    auto page = runtime.symbols().createAs<schedule::mcTEAMmainLAD_7>(QStringLiteral("mcTEAMmainLAD_7"));
    ASSERT_TRUE(page);
    runtime.stage().addChild(page);

    const auto scroll = page->child<schedule::Schedule>(QStringLiteral("fixtScroll"));
    ASSERT_TRUE(scroll);
    // Asserted because the window's measures are read through this pointer further down.
    ASSERT_TRUE(scroll->scroller());
    const auto content = scroll->content();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->className(), QStringLiteral("fixtContent"));
    const auto bar = page->childByName(QStringLiteral("bottomNav"));
    ASSERT_TRUE(bar);
    // Below the month bar, and the key's row of squares with its labels within the stage's 960
    // units, which every screen shows.
    const QRectF barBox = bar->bounds(nullptr);
    const QPointF origin = scroll->localToStage({0, 0});
    EXPECT_GE(origin.y(), barBox.bottom());
    const auto key = std::dynamic_pointer_cast<stage::Container>(content)->childByName(QStringLiteral("seasonKey"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->className(), SeasonKey::kSymbol);
    // The 118 units from the scroll page's top to the foot of the labels are written out, not
    // measured, so a change to the key's row needs a change here. With 960 as the limit, the top
    // may lie at 842 at the lowest, and the check against the month bar bounds it from above.
    const auto labelsFoot = origin.y() + 118;
    EXPECT_LE(labelsFoot, 960);
    // The window: 640 wide at the page's left edge, and nothing of the page above it takes it.
    EXPECT_EQ(origin.x(), 0);
    EXPECT_EQ(scroll->scroller()->maskWidth(), 640);
    EXPECT_EQ(scroll->scroller()->maskHeight(), 880);
    // The point is halfway across the 640 units and 40 below the window's top, within the 118
    // units of the key's row.
    EXPECT_EQ(runtime.stage().pointerTarget(origin + QPointF(320, 40)) != nullptr, true);
    runtime.stage().removeChild(page.get());
}

} // namespace
