// The scores page from outside: the game-line split, the scores feed's rows, their colours, the
// list holder's reader, the off-season sign from sportsData.xml, the title's colour, the scroll
// area over the list, and the page on its root frame under its options panel.
#include "feeds/Classes.h"
#include "feeds/scores/Article.h"
#include "feeds/scores/Feed.h"
#include "feeds/scores/GameLine.h"
#include "feeds/scores/RSS.h"
#include "feeds/scores/ScoresFeed.h"
#include "feeds/scores/ScoresPage.h"
#include "feeds/ui/KineticScrollArea.h"
#include "platform/testing/FakeServices.h"
#include "stage/Runtime.h"
#include "stage/ScriptRunner.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"
#include "tests/common/Cases.h"
#include "tests/shell/root_harness.h"

#include <gtest/gtest.h>

using feeds::KineticScrollArea;
using feeds::scores::Article;
using feeds::scores::Feed;
using feeds::scores::GameLine;
using feeds::scores::mcMLBscores_94;
using platform::Folder;

namespace {

// --- the game line ---

struct SplitCase {
    // Names the case: `PrintTo` prints it in a failure, and `cases::ByLabel` at the instantiation
    // is given these structs to name the tests.
    const char* label;
    const char* line;
    bool split; // false: in neither form, no box is set
    // The expected boxes, compared one by one when `split` is true. A case with `split` false
    // leaves them as `{}`, since the test returns before it reads them.
    GameLine boxes;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }
};

// The fixture holds no state: the split is a free function from one line of text to an optional
// set of five boxes.
class GameLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(GameLineSplit, GivesTeamsScoresAndStatus) {
    const SplitCase& c = GetParam();
    const auto got = feeds::scores::splitGameLine(QString::fromUtf8(c.line));
    // An assertion that stops the test, because a wrong answer here would leave the comparisons
    // below with no boxes to read or no expectations to compare with.
    ASSERT_EQ(got.has_value(), c.split);
    if (!got)
        return;
    EXPECT_EQ(got->team1, c.boxes.team1);
    EXPECT_EQ(got->score1, c.boxes.score1);
    EXPECT_EQ(got->team2, c.boxes.team2);
    EXPECT_EQ(got->score2, c.boxes.score2);
    EXPECT_EQ(got->status, c.boxes.status);
}

// The five values fill GameLine by position: first team, its score, second team, its score,
// status. Blanks inside them matter, since the comparisons are exact.
GameLine boxes(const char* a, const char* b, const char* c, const char* d, const char* e) {
    return {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d), QString::fromUtf8(e)};
}

// In the three-blank form the second score is the three characters before the parenthesis:
// "Seattle 5 (" gives "Seattle" and " 5 ", while "Seattle 10 (" gives "Seattle " and "10 ", so the
// blank moves to the team. In the other form "at" counts when a blank follows it, even inside a
// word: "Dugby Boat Club" is cut after "Bo", which lands in the first score box, while the "at" in
// "Seattle" is followed by a "t" and cuts nothing. A line with both separators, or with neither,
// gives no boxes.
INSTANTIATE_TEST_SUITE_P(
    Table, GameLineSplit,
    ::testing::Values(
        SplitCase{"AtForm", "Texas at Seattle (7:05 PM ET)", true, boxes("Texas", "", "Seattle", " ", "7:05 PM ET")},
        SplitCase{"AtFormTeamsOfTwoWords", "San Francisco at Los Angeles (10:10 PM ET)", true,
                  boxes("San Francisco", "", "Los Angeles", " ", "10:10 PM ET")},
        SplitCase{"ThreeBlanks", "Texas 3   Seattle 5 (Final)", true, boxes("Texas", "3", "Seattle", " 5 ", "Final")},
        SplitCase{"ThreeBlanksTwoDigitScores", "Texas 12   Seattle 10 (Final)", true,
                  boxes("Texas", "12", "Seattle ", "10 ", "Final")},
        SplitCase{"ThreeBlanksTeamsOfTwoWords", "San Francisco 3   Los Angeles 5 (Top 5th)", true,
                  boxes("San Francisco", "3", "Los Angeles", " 5 ", "Top 5th")},
        SplitCase{"AtFormWithoutParentheses", "Texas at Seattle", true, boxes("Texas", "", "", "", "")},
        SplitCase{"AtFormWithoutClosingParenthesis", "Texas at Seattle (Delayed", true,
                  boxes("Texas", "", "Seattle", " ", "Seattle (")},
        SplitCase{"AtFormSecondSeparatorEndsTheSecondTeam", "Texas at Seattle (7:05) at Oakland", true,
                  boxes("Texas", "", "Seattle", " ", "7:05")},
        SplitCase{"BothSeparators", "Texas 3   Seattle at 5 (Final)", false, {}},
        SplitCase{"NeitherSeparator", "Final", false, {}},
        SplitCase{"Empty", "", false, {}},
        SplitCase{"AtInsideAWord", "Dugby Boat Club (Postponed)", true, boxes("Dugby", "Bo", "Club", " ", "Postponed")},
        SplitCase{"AtIsCaseSensitive", "Texas At Seattle (7:05 PM ET)", false, {}}),
    cases::ByLabel{});

// The bounds are first clamped to the text and then put in order, so no pair of them fails. This
// is what gives the split table its odd status "Seattle (" for a line without a closing
// parenthesis: a start of 9, just after the "(", and an end of -1 become 0 to 9.
TEST(Piece, ClampsAndExchangesItsBounds) {
    using feeds::scores::piece;
    // Nine characters long: index 7 is the blank and 8 the parenthesis, so an end of 99, or none
    // at all, stops at 9 and gives both.
    const QString s = QStringLiteral("Seattle (");
    EXPECT_EQ(piece(s, 2, 5), QStringLiteral("att"));
    EXPECT_EQ(piece(s, 5, 2), QStringLiteral("att"));
    EXPECT_EQ(piece(s, -4, 3), QStringLiteral("Sea"));
    EXPECT_EQ(piece(s, 7, 99), QStringLiteral(" ("));
    EXPECT_EQ(piece(s, 7), QStringLiteral(" ("));
    // Both bounds clamp to 0, which leaves an empty piece.
    EXPECT_EQ(piece(s, -2, -1), QString());
}

// --- the page ---

const QString kServer = QStringLiteral("http://127.0.0.1:9");
// These strings are built when the program starts, in the order they are written, so `kServer` has
// to stay above them.
const QString kFeedUrl = kServer + QStringLiteral("/assets/scores/mlb.php");
const QString kSportsUrl = kServer + QStringLiteral("/assets/sportsData.xml");
const QString kTeamFile = QStringLiteral("data/currentMLB.xml");
constexpr double kRowHeight = 156; // the designed row
// The same numbers as the liteColor and awayColor texts in `kTeam`; change both places together.
constexpr quint32 kLite = 0x123456, kAway = 0xff5910;
constexpr quint32 kDesignedDateColour = 0x8ea3c2;

// Title and date go into the XML as they are, so a caller has to escape markup itself. The link
// and description are fixed, and the row test compares them literally.
QByteArray item(const QByteArray& title, const QByteArray& date = "Sun, 14 Jun 2026 16:45:00 -0400") {
    return "<item><title>" + title + "</title><link>http://127.0.0.1:9/g</link><description>d</description><pubDate>" +
           date + "</pubDate></item>";
}

// Rows alternate between the two forms of a game line: even ones use three blanks, with the row
// number as the first score, odd ones use "at". Row 0 is "Detroit 0   Toronto 4 (Final)", so a
// test can tell from the first score which item a row came from.
QByteArray feedOf(int games, const QByteArray& title = "Scoreboard: Sunday, June 14") {
    QByteArray items;
    for (int i = 0; i < games; ++i)
        items += item(i % 2 ? "Texas at Seattle (7:05 PM ET)" : "Detroit " + QByteArray::number(i) + "   Toronto 4 (Final)");
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>" + title + "</title>" + items +
           "</channel></rss>";
}

// The fragment becomes a child of the root beside the standings. An empty one gives a well-formed
// document without an mlbOffSeason element.
QByteArray sportsData(const QByteArray& offSeason) {
    return "<sportsData><MLBstandings><info>legend</info></MLBstandings>" + offSeason + "</sportsData>";
}

QByteArray team(const QByteArray& info) { return "<team><Info>" + info + "</Info></team>"; }
const QByteArray kTeam = team("<awayColor>0xFF5910</awayColor><liteColor>0x123456</liteColor>");

// The page's requests have to match the addresses given to the fake HTTP service, so the content
// server is the same `kServer` they are built from.
platform::Settings settings() {
    platform::Settings s = platform::Settings::defaults();
    s.contentServer = kServer;
    return s;
}

// A test normally calls `open()`, which serves both documents and builds the page, or `build()`
// when it wants to look at the page before anything has arrived. The lookups below start at
// `page`, so they work only after one of the two.
class ScoresPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.symbols().loadArt(QStringLiteral(":/art"));
        feeds::registerClasses(runtime.symbols());
        // In place before the page exists. A test that wants another team file, or none, replaces
        // or removes it before it calls `build()` or `open()`.
        fakes.storage->put(Folder::Storage, kTeamFile, kTeam);
    }
    void TearDown() override {
        // The page is null when a test never built it or has already dropped it.
        if (page)
            runtime.stage().removeChild(page.get());
    }

    // The page as its root frame builds it, on the stage; completions wait for deliver().
    mcMLBscores_94& build() {
        page = runtime.symbols().createAs<mcMLBscores_94>(mcMLBscores_94::kSymbol);
        // Throwing fails the test at once with a reason; the function returns a reference, so it
        // has no null to hand back.
        if (!page)
            throw std::runtime_error("no scores page symbol");
        runtime.stage().addChild(page);
        return *page;
    }
    // Builds with the feed and sportsData.xml served, delivers everything and lets the rows show
    // their first frame (the split, then the colours' read).
    mcMLBscores_94& open(const QByteArray& feed, const QByteArray& sports = sportsData("")) {
        // Both answers are registered before the page is built, so they are there whenever its
        // requests are made or completed.
        fakes.http->answer(kFeedUrl, feed);
        fakes.http->answer(kSportsUrl, sports);
        build();
        fakes.deliver();
        runtime.advanceFrames(1);
        // A second delivery is needed because the rows start reading their colours during the
        // frame just run, after the first delivery is over.
        fakes.deliver();
        return *page;
    }

    // A finger from (320, fromY) up by `step` on each of four frame ticks, then lifted.
    void flickUp(double fromY, double step) {
        // With a step of 40 from 700 the moves go to 660, 620, 580 and 540, 160 in all. The tick
        // after each move lets time pass between them, as in a real flick.
        runtime.stage().pointerDown({320, fromY});
        for (int i = 1; i <= 4; ++i) {
            runtime.stage().pointerMove({320, fromY - step * i});
            runtime.advanceFrames(1);
        }
        // Lifts at the last moved position, so the release adds no distance of its own.
        runtime.stage().pointerUp(runtime.stage().pointer());
    }

    stage::DisplayObject* find(const QString& path) const { return stage::ScriptRunner::findPath(*page, path); }
    stage::TextField& text(const QString& path) const {
        // The cast gives null both for a path that leads nowhere and for an object that is not a
        // text field, so one check covers the two and the message names the path.
        auto* t = dynamic_cast<stage::TextField*>(find(path));
        if (!t)
            throw std::runtime_error("no text " + path.toStdString());
        return *t;
    }
    Feed& reader() const {
        auto* f = dynamic_cast<Feed*>(find(QStringLiteral("vertical.rss.myRSS.feed")));
        if (!f)
            throw std::runtime_error("no feed reader");
        return *f;
    }
    // Reached through the reader, though the rows are not inside it: the container is its sibling
    // under `myRSS`, which is why the row paths go through `container` and not `feed`.
    stage::Container& rows() const { return *reader().rowsContainer(); }
    stage::DisplayObject& sign() const { return *find(QStringLiteral("mlbClosedSign")); }
    KineticScrollArea& area() const { return *page->child<KineticScrollArea>(QStringLiteral("greenAreaScores")); }

    // Members are destroyed from the last to the first: the page goes before the runtime, and the
    // runtime before the fake services. Keep this order when adding members.
    platform::testing::FakeServices fakes{settings()};
    stage::Runtime runtime;
    std::shared_ptr<mcMLBscores_94> page;
};

TEST_F(ScoresPageTest, FifteenItemsGiveFifteenRowsStackedAtTheDesignedHeight) {
    open(feedOf(15));
    ASSERT_EQ(rows().numChildren(), 15);
    EXPECT_EQ(reader().total(), 15);
    // The running count ends equal to the total, so no item is left waiting after `open()`.
    EXPECT_EQ(reader().current(), 15);
    for (int i = 0; i < 15; ++i) {
        auto row = rows().childAt(i);
        EXPECT_EQ(row->name(), QStringLiteral("article%1").arg(i));
        EXPECT_EQ(row->className(), Article::kSymbol);
        EXPECT_EQ(row->x(), 0);
        // Rows start at 1, not 0: row 0 is at 1, row 1 at 157 and row 14 at 2185.
        EXPECT_EQ(row->y(), i * kRowHeight + 1);
    }
    EXPECT_EQ(reader().titles().at(1), QStringLiteral("Texas at Seattle (7:05 PM ET)"));
    EXPECT_EQ(reader().links().at(0), QStringLiteral("http://127.0.0.1:9/g"));
    EXPECT_EQ(reader().descriptions().at(0), QStringLiteral("d"));
    EXPECT_EQ(reader().dates().at(0), QStringLiteral("Sun, 14 Jun 2026 16:45:00 -0400"));
    EXPECT_EQ(text(QStringLiteral("vertical.rss.myRSS.feed.feed_tab.ch_title")).text(),
              QStringLiteral("Scoreboard: Sunday, June 14"));

    // Each row split its own line on its first frame.
    EXPECT_EQ(text(QStringLiteral("vertical.rss.myRSS.container.article0.textbox")).text(), QStringLiteral("Detroit"));
    EXPECT_EQ(text(QStringLiteral("vertical.rss.myRSS.container.article0.textbox2")).text(), QStringLiteral("0"));
    // The blanks around the 4 belong to the box: the second score is the three characters before
    // the parenthesis, as in the split table.
    EXPECT_EQ(text(QStringLiteral("vertical.rss.myRSS.container.article0.textbox4")).text(), QStringLiteral(" 4 "));
    EXPECT_EQ(text(QStringLiteral("vertical.rss.myRSS.container.article1.textbox3")).text(), QStringLiteral("Seattle"));
    EXPECT_EQ(text(QStringLiteral("vertical.rss.myRSS.container.article1.textbox5")).text(), QStringLiteral("7:05 PM ET"));
    EXPECT_EQ(text(QStringLiteral("vertical.rss.myRSS.container.article14.dateBox")).text(),
              QStringLiteral("Sun, 14 Jun 2026 16:45:00 -0400"));
    EXPECT_FALSE(text(QStringLiteral("vertical.rss.myRSS.container.article3.titleBox")).mouseWheelEnabled());
}

// The default team file gives both colours: the light one goes to the title and the split boxes,
// the away one to the page's city name. The date must still have its designed colour, which shows
// that the row does not simply colour all its text.
TEST_F(ScoresPageTest, RowsTakeTheLightColourAfterTheSplitAndTheDateKeepsItsOwn) {
    open(feedOf(2) /* a line of each form */);
    for (const char* row : {"article0", "article1"}) {
        const QString base = QStringLiteral("vertical.rss.myRSS.container.") + QLatin1String(row) + u'.';
        EXPECT_EQ(text(base + QStringLiteral("titleBox")).textColor(), kLite) << row;
        for (const QString& box : Article::splitBoxes())
            EXPECT_EQ(text(base + box).textColor(), kLite) << row << " " << box.toStdString();
        EXPECT_EQ(text(base + QStringLiteral("dateBox")).textColor(), kDesignedDateColour) << row;
        EXPECT_EQ(find(base + QStringLiteral("myHighlight"))->alpha(), 0) << row;
    }
    EXPECT_EQ(text(QStringLiteral("cityName")).textColor(), kAway);
}

TEST_F(ScoresPageTest, ALineInNeitherFormKeepsTheDesignedBoxesAndStillTakesTheColour) {
    // Has to come before `open()`, which builds the page. The away colour 0x1 is read as a number,
    // so the city name ends as 0x000001.
    fakes.storage->put(Folder::Storage, kTeamFile, team("<awayColor>0x1</awayColor>")); // no liteColor: black
    // The second item has an empty title and date. It must still make a row, with empty boxes,
    // rather than be skipped.
    open("<rss><channel><title>t</title>" + item("  Final  ") + item("", "") + "</channel></rss>");
    ASSERT_EQ(rows().numChildren(), 2);
    const QString first = QStringLiteral("vertical.rss.myRSS.container.article0.");
    EXPECT_EQ(text(first + QStringLiteral("titleBox")).text(), QStringLiteral("Final")); // trimmed
    for (const QString& box : Article::splitBoxes()) {
        EXPECT_EQ(text(first + box).text(), QString()) << box.toStdString();
        EXPECT_EQ(text(first + box).textColor(), 0x000000u) << box.toStdString();
    }
    const QString second = QStringLiteral("vertical.rss.myRSS.container.article1.");
    EXPECT_EQ(text(second + QStringLiteral("titleBox")).text(), QString());
    EXPECT_EQ(text(second + QStringLiteral("dateBox")).text(), QString());
    EXPECT_EQ(text(QStringLiteral("cityName")).textColor(), 0x000001u);
}

TEST_F(ScoresPageTest, AChannelWithoutItemsShowsItsTitleAndNoRow) {
    open("<rss><channel><title>  No games today </title></channel></rss>");
    EXPECT_EQ(rows().numChildren(), 0);
    EXPECT_EQ(reader().total(), 0);
    EXPECT_EQ(text(QStringLiteral("vertical.rss.myRSS.feed.feed_tab.ch_title")).text(), QStringLiteral("No games today"));
    // The area still runs over the empty list.
    runtime.stage().pointerDown({320, 500});
    // Pulls the empty list 200 up. Three seconds after the release it has to be back at 150, the
    // area's zero position.
    runtime.stage().pointerMove({320, 300});
    runtime.advanceFrames(2);
    runtime.stage().pointerUp({320, 300});
    runtime.advance(3000);
    EXPECT_EQ(find(QStringLiteral("vertical"))->y(), 150);
}

struct FeedCase {
    const char* label;
    const char* body;
    const char* channelTitle; // what ch_title shows afterwards
    int rows;
    friend void PrintTo(const FeedCase& c, std::ostream* os) { *os << c.label; }
};

// Joins the page fixture with a parameter, so each document gets its own fresh page and fakes.
class FeedDocument : public ScoresPageTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(FeedDocument, BuildsWhatItHolds) {
    open(GetParam().body);
    EXPECT_EQ(rows().numChildren(), GetParam().rows);
    EXPECT_EQ(text(QStringLiteral("vertical.rss.myRSS.feed.feed_tab.ch_title")).text(),
              QString::fromUtf8(GetParam().channelTitle));
}

// A document that does not parse leaves the tab's own text "Scores" alone, while one that parses
// but has no channel title blanks it. An item outside a channel makes no row. With two channels
// the title comes from the first, but the rows come from both: two items and one make three.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedDocument,
    ::testing::Values(FeedCase{"NotWellFormed", "<rss><channel><title>x</title><item>", "Scores", 0},
                      FeedCase{"NoChannel", "<rss><item><title>Texas at Seattle (1)</title></item></rss>", "", 0},
                      FeedCase{"MissingTitle", "<rss><channel><item><title>a at b (c)</title></item></channel></rss>", "", 1},
                      FeedCase{"ItemsOfEveryChannel",
                               "<rss><channel><title>one</title><item/><item/></channel><channel><item/></channel></rss>",
                               "one", 3}),
    cases::ByLabel{});

TEST_F(ScoresPageTest, AFailedDownloadLeavesTheListEmptyAndTheDesignsAsTheyStand) {
    fakes.storage->remove(Folder::Storage, kTeamFile);
    build(); // nothing is served
    // Taken before the delivery, so the comparison below shows whether the failed answers moved
    // the sign.
    const QPointF signAt(sign().x(), sign().y());
    fakes.deliver();
    runtime.advanceFrames(2);
    EXPECT_EQ(rows().numChildren(), 0);
    EXPECT_EQ(QPointF(sign().x(), sign().y()), signAt);
    // Without a team file the city name is white, unlike a file that lacks the light colour, where
    // the rows turn black.
    EXPECT_EQ(text(QStringLiteral("cityName")).textColor(), 0xffffffu);
    // Compares the whole list, so it also fixes the order, the feed first, and that neither
    // address is asked for twice.
    EXPECT_EQ(fakes.http->requestedUrls(), (QStringList{kFeedUrl, kSportsUrl}));
}

TEST_F(ScoresPageTest, TheHolderDimsItsReaderAboveTheRowsAndMovesTheTabOutOfView) {
    open(feedOf(3));
    auto* myRSS = dynamic_cast<stage::Container*>(find(QStringLiteral("vertical.rss.myRSS")));
    ASSERT_TRUE(myRSS);
    ASSERT_EQ(myRSS->numChildren(), 2);
    // Child 0 lies beneath child 1, so the reader is above the rows. As they are siblings, the
    // reader's half alpha does not reach the rows, which the checks below confirm.
    EXPECT_EQ(myRSS->childAt(0).get(), &rows());
    EXPECT_EQ(myRSS->childAt(1).get(), &reader());
    EXPECT_EQ(rows().x(), 0);
    EXPECT_EQ(rows().y(), 0);
    EXPECT_EQ(reader().alpha(), 0.5);
    EXPECT_FALSE(reader().mouseEnabled());
    EXPECT_EQ(rows().alpha(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows().childAt(i)->alpha(), 1);
    auto* tab = find(QStringLiteral("vertical.rss.myRSS.feed.feed_tab"));
    EXPECT_EQ(QPointF(tab->x(), tab->y()), QPointF(0, -1000));
}

TEST_F(ScoresPageTest, TheAreaScrollsVerticalAndMeasuresTheTitleTabWithTheRows) {
    open(feedOf(15));
    KineticScrollArea& a = area();
    auto* vertical = find(QStringLiteral("vertical"));
    EXPECT_EQ(a.type(), KineticScrollArea::VERTICAL);
    EXPECT_EQ(a.item().get(), vertical);
    EXPECT_EQ(a.zero(), QPointF(0, 150));
    EXPECT_TRUE(a.thumbV());
    EXPECT_FALSE(a.thumbH());
    // The cast brings both sides to the same pointer type for the comparison.
    EXPECT_EQ(vertical->mask(), std::static_pointer_cast<stage::DisplayObject>(a.mask()));
    // The tab 1000 above the rows is part of what the area moves.
    const QRectF content = vertical->bounds(page.get());
    // The list rests at 150 and the tab stands 1000 above it, so the content begins at -849 or
    // higher up in page coordinates.
    EXPECT_LE(content.top(), 150 - 1000 + 1);
    EXPECT_NEAR(a.axis(KineticScrollArea::VERTICAL).S, content.height(), 1e-9);
    // The tab's offset and fifteen rows of 156 make at least 3340, far more than the rows alone.
    EXPECT_GE(content.height(), 1000 + 15 * kRowHeight);

    // A flick up moves the whole list, rows and holder together.
    flickUp(700, 40);
    runtime.advance(2000);
    // The finger moved 160, so the list must have gone further than that, below -10: it ran on
    // after the release.
    EXPECT_LT(vertical->y(), 150 - 160);
    // The row keeps its place inside its container, because the area moves the ancestor `vertical`
    // and not the rows themselves.
    EXPECT_EQ(rows().childAt(0)->y(), 1);

    // Flicked to its end, the list shows its last row at the window's foot, not an empty window.
    for (int flick = 0; flick < 6; ++flick) {
        // Each flick is 400 long and gets four seconds to come to rest. Six of them are enough to
        // reach the end, where more flicking must not push the last row past the foot.
        flickUp(800, 100);
        runtime.advance(4000);
    }
    const QRectF last = rows().childAt(14)->bounds(page.get());
    // The window begins at 150 and is 810 high, so its foot is at 960.
    EXPECT_NEAR(last.bottom(), 150 + 810, 1e-6);
}

struct SignCase {
    const char* label;
    const char* offSeason;
    bool moves;
    // Read only when `moves` is true; otherwise the test expects the designed position, and the
    // zeros in the table mean nothing.
    double x, y;
    friend void PrintTo(const SignCase& c, std::ostream* os) { *os << c.label; }
};

class OffSeasonSign : public ScoresPageTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(OffSeasonSign, StandsWhereSportsDataPutsIt) {
    // Nothing is delivered after this, so the direct call below is what places the sign, with no
    // server answer in between.
    build();
    const QPointF designed(sign().x(), sign().y());
    page->mlbclosedXML(QString::fromUtf8(GetParam().offSeason));
    const QPointF expected = GetParam().moves ? QPointF(GetParam().x, GetParam().y) : designed;
    EXPECT_EQ(QPointF(sign().x(), sign().y()), expected);
}

// A missing attribute or element counts as 0, so a document without the element sends the sign to
// the origin. A value that is present but no number cancels the whole move, even when the other
// one is good: "left" with 10 changes neither. Blanks around a number are accepted, 0x40 is read
// as 64, and 1e999 is refused because it is too large for a double.
INSTANTIATE_TEST_SUITE_P(
    Cases, OffSeasonSign,
    ::testing::Values(
        SignCase{"OnThePage", "<s><mlbOffSeason XPOSITION=\"60\" YPOSITION=\" 320 \"/></s>", true, 60, 320},
        SignCase{"OffThePageAt900", "<s><mlbOffSeason XPOSITION=\"900\" YPOSITION=\"0\"/></s>", true, 900, 0},
        SignCase{"MissingYIsZero", "<s><mlbOffSeason XPOSITION=\"70\"/></s>", true, 70, 0},
        SignCase{"NoElementIsTheOrigin", "<s><MLBstandings/></s>", true, 0, 0},
        SignCase{"HexadecimalAndFraction", "<s><mlbOffSeason XPOSITION=\"0x40\" YPOSITION=\"12.5\"/></s>", true, 64, 12.5},
        SignCase{"XNoNumberLeavesIt", "<s><mlbOffSeason XPOSITION=\"left\" YPOSITION=\"10\"/></s>", false, 0, 0},
        SignCase{"YNoNumberLeavesIt", "<s><mlbOffSeason XPOSITION=\"10\" YPOSITION=\"#2\"/></s>", false, 0, 0},
        SignCase{"BeyondAnyNumberLeavesIt", "<s><mlbOffSeason XPOSITION=\"1e999\" YPOSITION=\"1\"/></s>", false, 0, 0},
        SignCase{"NotWellFormedLeavesIt", "<s><mlbOffSeason XPOSITION=\"10\"", false, 0, 0}),
    cases::ByLabel{});

// The same placement by the whole path, from the request through the delivery to the sign, where
// the table above calls the parser directly.
TEST_F(ScoresPageTest, SportsDataFromTheServerPlacesTheSign) {
    open(feedOf(1), sportsData("<mlbOffSeason XPOSITION=\"60\" YPOSITION=\"300\"/>"));
    EXPECT_EQ(QPointF(sign().x(), sign().y()), QPointF(60, 300));
}

TEST_F(ScoresPageTest, SixtyRowsReadTheTeamFileEachButParseItOnce) {
    open(feedOf(60));
    ASSERT_EQ(rows().numChildren(), 60);
    int teamReads = 0;
    for (const QUrl& url : fakes.storage->reads())
        teamReads += url.path().endsWith(kTeamFile);
    EXPECT_EQ(teamReads, 61); // the page's title and each row
    // Every row got the colour of one shared parse of the same text.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(text(QStringLiteral("vertical.rss.myRSS.container.article%1.textbox").arg(i)).textColor(), kLite);
}

TEST_F(ScoresPageTest, LeavingThePageWhileTheFeedIsUnderWayBuildsNothingLater) {
    fakes.http->answer(kFeedUrl, feedOf(5));
    build();
    // Taken while the page is still alive. It does not keep the page, so it can tell later whether
    // something else does.
    std::weak_ptr<mcMLBscores_94> weak = page;
    runtime.stage().removeChild(page.get());
    // Drops the test's own hold after the stage has let go of the page. `TearDown()` then finds
    // null and does not remove it a second time.
    page.reset();
    fakes.deliver();
    runtime.advanceFrames(2);
    fakes.deliver();
    // After the pending answers have been delivered, nothing may still own the page; a callback
    // that kept it for longer would show here.
    EXPECT_TRUE(weak.expired());
}

// --- on the root's frame ---

TEST(ScoresOnTheRoot, TheOptionsPanelOverTheListTakesItsPressesItself) {
    roottest::Doubles d;
    // The classes have to be known before the launch creates the page, or it could not come up as
    // the class checked below.
    feeds::registerClasses(d.runtime.symbols());
    d.fakes.http->answer(kServer + QStringLiteral("/assets/scores/mlb.php"), feedOf(20));
    d.launchOn(3);
    d.fakes.deliver();
    d.runtime.advanceFrames(1);
    auto* page = d.find(QStringLiteral("SCORESslide"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->className(), mcMLBscores_94::kSymbol);
    auto* vertical = stage::ScriptRunner::findPath(*page, QStringLiteral("vertical"));
    ASSERT_TRUE(vertical);

    roottest::tap(d.stage(), d.find(QStringLiteral("showPopUp")));
    d.runtime.advance(2500); // the panel has slid in
    // Measured once the panel is in place, so a movement before the drag does not count.
    const double before = vertical->y();
    d.stage().pointerDown({320, 600});
    for (int i = 1; i <= 5; ++i) {
        // Moves 200 up in five steps, from 600 to 400, a drag that would scroll the list if the
        // press reached it.
        d.stage().pointerMove({320, 600 - 40.0 * i});
        d.runtime.advanceFrames(1);
    }
    d.stage().pointerUp({320, 400});
    d.runtime.advance(2000);
    // Checked two seconds after the release and for exact equality, so a late glide of the list
    // would fail as well as a direct drag.
    EXPECT_EQ(vertical->y(), before);
}

} // namespace
