// The standings page and the page list's standings button: the page's strip is a two-panel pager
// that takes its own presses and snaps with "easeOut"; the button shows the counts of one fixed
// club entry and leaves its highlight to the page list.
#include "feeds/standings/Classes.h"
#include "feeds/standings/StandingsButton.h"
#include "feeds/standings/StandingsPage.h"
#include "platform/testing/FakeServices.h"
#include "shell/Classes.h"
#include "stage/Clock.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"
#include "tests/common/Cases.h"
#include "stage/Tween.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

using feeds::Standings_105;
using feeds::StandingsBTN_145;
using platform::Folder;

namespace {

constexpr double kY = 600; // where the finger moves on the page, over the tables

// A file that cannot be opened fails the test through EXPECT_TRUE but does not stop it: the caller
// goes on with an empty array, so later failures in the same test may only be a consequence of
// this one.
QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(DUGBY_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

class StandingsPageTest : public ::testing::Test {
protected:
    // The frame rate of 60 matches the step length drag() uses. The art and both sets of classes
    // must be in place before a test asks createAs for a symbol.
    void SetUp() override {
        runtime.clock().setFrameRate(60);
        runtime.symbols().loadArt(QStringLiteral(":/art"));
        shell::registerClasses(runtime.symbols());
        feeds::registerStandingsClasses(runtime.symbols());
    }

    // Puts a new page on the stage and points strip at that page's own pager strip, replacing the
    // one from an earlier call. It throws because googletest's ASSERT macros need a function that
    // returns void, and without page or strip nothing after this could run.
    std::shared_ptr<Standings_105> show() {
        auto page = runtime.symbols().createAs<Standings_105>(QStringLiteral("Standings_105"));
        if (!page)
            throw std::runtime_error("no Standings_105");
        runtime.stage().addChild(page);
        strip = page->childByName(QStringLiteral("_containerMLBst13"));
        if (!strip)
            throw std::runtime_error("no strip");
        return page;
    }

    // A drag from x 320 by dx over ms, moved in frame-sized steps, then a release.
    void drag(double dx, double ms) {
        // The count is cut to a whole number, so each step lasts ms / steps and the steps still
        // add up to ms: 100 ms gives six steps of about 17 ms. The floor of 1 keeps a drag shorter
        // than a frame from dividing by zero.
        const int steps = std::max(1, int(ms / (1000.0 / 60)));
        runtime.stage().pointerDown({320, kY});
        for (int i = 1; i <= steps; ++i) {
            // Time passes before the pointer moves, so the release comes in the same instant as
            // the last move and the finger never rests before it.
            runtime.advance(ms / steps);
            // Multiplying before dividing makes the last move land exactly on 320 + dx. The cases
            // at exactly half a panel need this, since a rounding error there could carry them
            // over the limit.
            runtime.stage().pointerMove({320 + dx * i / steps, kY});
        }
        runtime.stage().pointerUp(runtime.stage().pointer());
    }
    // One second is longer than the 700 ms snap, so the strip is at rest afterwards.
    void settle() { runtime.advance(1000); }

    // Members are destroyed in reverse order, so the fake services are built before the runtime
    // and outlive it and the strip.
    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
    std::shared_ptr<stage::DisplayObject> strip;
};

TEST_F(StandingsPageTest, SetUpPutsTheStripWithTheTableAtTheOriginBeneathTheBand) {
    auto page = show();
    // Index 0 is the bottom of the page's child list, so whatever else the page holds is drawn
    // over the strip.
    EXPECT_EQ(page->childIndex(strip.get()), 0);
    EXPECT_EQ(strip->x(), 0);
    EXPECT_EQ(strip->y(), 0);
    EXPECT_EQ(page->pager().panelCount(), 2);
    EXPECT_EQ(page->pager().currentPanelIndex(), 0);
    auto holder = std::dynamic_pointer_cast<stage::Container>(strip);
    ASSERT_TRUE(holder);
    bool hasTable = false;
    for (const auto& c : holder->children())
        hasTable = hasTable || c->className() == u"MLBstandings_107";
    EXPECT_TRUE(hasTable);
    // The page itself downloads nothing; the table it holds fetches its own two documents.
    EXPECT_EQ(fakes.http->requests().size(), 2u);
}

// One drag and the panel it must end on. The page starts on panel from, moves by dx stage units in
// ms milliseconds and should settle on panel to; a negative dx moves left, towards panel 1.
struct PanelCase {
    const char* label;
    int from;
    double dx;
    double ms;
    int to;
    // googletest prints the label for a failing case instead of the bytes of the struct.
    friend void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.label; }
};

class StandingsRelease : public StandingsPageTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(StandingsRelease, SettlesOnTheRightPanel) {
    const PanelCase& c = GetParam();
    auto page = show();
    // A case that starts on the second panel first gets there by a slow drag of 500, which is past
    // half of the 800 unit panel. The assertion ends the case if that fails, because the drag
    // under test would then start from the wrong panel.
    if (c.from == 1) {
        drag(-500, 2000);
        settle();
        ASSERT_EQ(page->pager().currentPanelIndex(), 1);
    }
    drag(c.dx, c.ms);
    settle();
    EXPECT_EQ(page->pager().currentPanelIndex(), c.to);
    // For panel 0 the product is -0.0, which compares equal to 0.
    EXPECT_EQ(strip->x(), -800.0 * c.to);
    EXPECT_EQ(strip->y(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    StandingsPage, StandingsRelease,
    ::testing::Values(PanelCase{"exactly half a panel left snaps back", 0, -400, 4000, 0},
                      PanelCase{"past half a panel left shows the second", 0, -401, 4000, 1},
                      PanelCase{"flick left shows the second", 0, -60, 100, 1},
                      PanelCase{"flick right on the first stays", 0, 120, 100, 0},
                      PanelCase{"flick left on the second stays", 1, -120, 100, 1},
                      PanelCase{"flick right on the second shows the first", 1, 60, 100, 0},
                      PanelCase{"exactly half a panel right on the second snaps back", 1, 400, 4000, 1},
                      PanelCase{"far drag left moves one panel", 0, -1500, 3000, 1}),
    cases::ByLabel{});

TEST_F(StandingsPageTest, TheSnapEasesOutOverSevenTenthsOfASecondAndAPressHaltsIt) {
    auto page = show();
    drag(-500, 2000);
    const double from = strip->x();
    ASSERT_EQ(from, -500);
    // Half of the 700 ms snap. A cubic ease-out has covered 1 - 0.5^3 = 0.875 of the way by then,
    // so the strip stands at -500 - 300 * 0.875 = -762.5.
    runtime.advance(350);
    EXPECT_NEAR(strip->x(), from + (-800 - from) * (1 - std::pow(0.5, 3)), 1e-6);

    // A press halts the snap where it is; held still, the strip stays there.
    runtime.stage().pointerDown({320, kY});
    const double halted = strip->x();
    // The snap had 350 ms left, so if the press had not stopped it the strip would be at -800 by
    // now.
    runtime.advance(1000);
    EXPECT_EQ(strip->x(), halted);
    // The next release measures from the panel the snap was heading for: 300 to the right is
    // less than half a panel from panel 1, so the strip goes back to panel 1.
    for (int i = 1; i <= 120; ++i) {
        // The finger covers 300 units in two seconds, 0.15 units per ms, which keeps this a slow
        // drag decided by distance and not a flick.
        runtime.advance(1000.0 / 60);
        runtime.stage().pointerMove({320 + 300.0 * i / 120, kY});
    }
    runtime.stage().pointerUp(runtime.stage().pointer());
    settle();
    EXPECT_EQ(page->pager().currentPanelIndex(), 1);
    EXPECT_EQ(strip->x(), -800);
}

TEST_F(StandingsPageTest, ThePageBandTakesNoDragAndANewVisitOpensOnTheFirstPanel) {
    auto page = show();
    runtime.stage().pointerDown({320, 60}); // on the band, which lies above the strip
    EXPECT_FALSE(page->pager().dragging());
    runtime.stage().pointerUp({320, 60});

    drag(-500, 2000);
    settle();
    ASSERT_EQ(strip->x(), -800);
    // The stage and this test each hold the page, so both references are dropped before the second
    // visit. The strip member still points into the old page until show() replaces it.
    runtime.stage().removeChild(page.get());
    page.reset();

    auto again = show();
    EXPECT_EQ(again->pager().currentPanelIndex(), 0);
    EXPECT_EQ(strip->x(), 0);
}

// --- the standings button ---------------------------------------------------------------------

class StandingsButtonTest : public StandingsPageTest {
protected:
    QString fileUrl() const { return fakes.settings->contentServer + QStringLiteral("/assets/MLBstandings.xml"); }

    // Builds a button whose download is answered with file. The designed texts have to be read
    // before deliver(), because the completion overwrites them. Each call points wins and loss at
    // the newest button, so a test can loop over several.
    std::shared_ptr<StandingsBTN_145> button(const QByteArray& file) {
        fakes.http->answer(fileUrl(), file);
        auto b = runtime.symbols().createAs<StandingsBTN_145>(QStringLiteral("StandingsBTN_145"));
        if (!b)
            throw std::runtime_error("no StandingsBTN_145");
        wins = b->child<stage::TextField>(QStringLiteral("LADwins"));
        loss = b->child<stage::TextField>(QStringLiteral("LADloss"));
        if (!wins || !loss)
            throw std::runtime_error("no counts");
        designedWins = wins->text();
        designedLoss = loss->text();
        fakes.deliver();
        return b;
    }

    std::shared_ptr<stage::TextField> wins, loss;
    QString designedWins, designedLoss;
};

TEST_F(StandingsButtonTest, ShowsTheFixedEntrysCountsWhateverClubIsFollowed) {
    for (const char* team : {"<mlb><Info><teamID XPOSITION=\"19\"/></Info></mlb>",
                             "<mlb><Info><teamID XPOSITION=\"3\"/></Info></mlb>"}) {
        // Each pass stores a different team entry, so a button that did look at the followed club
        // would have something to read.
        fakes.storage->put(Folder::Storage, QStringLiteral("data/currentMLB.xml"), team);
        auto b = button(fixture("MLBstandings.xml"));
        EXPECT_EQ(wins->text(), QStringLiteral("43"));
        EXPECT_EQ(loss->text(), QStringLiteral("27"));
        EXPECT_EQ(b->currentFrame(), 1);
        EXPECT_FALSE(b->isPlaying());
    }
    EXPECT_TRUE(fakes.storage->reads().empty()); // it reads no team data
    // Each button downloads the file once for itself; the second does not reuse the first one's
    // answer.
    EXPECT_EQ(fakes.http->requestedUrls(), (QStringList{fileUrl(), fileUrl()}));
}

TEST_F(StandingsButtonTest, AMissingCountEmptiesItsFieldAndAFileNotXmlChangesNothing) {
    struct Case {
        const char* label;
        QByteArray file;
        const char* wins; // null: the designed text
        const char* loss;
    };
    // The counts belong at NL, West, LADstandings, and each document breaks that path at another
    // level. The decoy counts 1 and 2 would show up if the lookup took a club by position or
    // searched for LADstandings anywhere. The last document is cut off after a complete Wins
    // element, yet even that count must not be shown.
    const Case cases[] = {
        {"no Loss", "<s><NL><West><LADstandings><Wins>43</Wins></LADstandings></West></NL></s>", "43", ""},
        {"no Wins", "<s><NL><West><LADstandings><Loss>27</Loss></LADstandings></West></NL></s>", "", "27"},
        {"no LADstandings", "<s><NL><West><ARIstandings><Wins>1</Wins><Loss>2</Loss></ARIstandings></West></NL></s>", "", ""},
        {"no West", "<s><NL><East><LADstandings><Wins>1</Wins><Loss>2</Loss></LADstandings></East></NL></s>", "", ""},
        {"no NL", "<s><AL><West><LADstandings><Wins>1</Wins><Loss>2</Loss></LADstandings></West></AL></s>", "", ""},
        {"not XML", "<s><NL><West><LADstandings><Wins>43</Wins>", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto b = button(c.file);
        EXPECT_EQ(wins->text(), c.wins ? QString::fromUtf8(c.wins) : designedWins);
        EXPECT_EQ(loss->text(), c.loss ? QString::fromUtf8(c.loss) : designedLoss);
    }
}

TEST_F(StandingsButtonTest, ThePageListLightsItsHighlightAndTheCountsStay) {
    // The list builds its own button, so the answer has to be registered before the list is
    // created.
    fakes.http->answer(fileUrl(), fixture("MLBstandings.xml"));
    auto list = runtime.symbols().createAs<stage::Container>(QStringLiteral("Content"));
    ASSERT_TRUE(list);
    runtime.stage().addChild(list);
    fakes.deliver();
    auto b = list->child<StandingsBTN_145>(QStringLiteral("mlbstandings"));
    ASSERT_TRUE(b);
    auto hiLite = b->childByName(QStringLiteral("hiLite"));
    ASSERT_TRUE(hiLite);
    EXPECT_EQ(hiLite->alpha(), 0); // as designed, until the first press
    // The point is given in the button's own coordinates and converted, so the press hits the
    // button wherever the list places it.
    const QPointF centre = b->localToStage(QPointF(140, 40));
    runtime.stage().pointerDown(centre);
    EXPECT_EQ(hiLite->alpha(), 1);
    runtime.stage().pointerUp(centre);
    EXPECT_EQ(hiLite->alpha(), 0);
    EXPECT_EQ(b->child<stage::TextField>(QStringLiteral("LADwins"))->text(), QStringLiteral("43"));
    EXPECT_EQ(b->child<stage::TextField>(QStringLiteral("LADloss"))->text(), QStringLiteral("27"));
}

} // namespace
