// The promotions page: the reader of the promotions file, the rows grown to their texts and laid
// edge to edge in the scroller, the read buttons, the title's colour, and what a failed, refused
// or malformed download leaves.
#include "promos_harness.h"

#include "feeds/promos/PromoPage.h"
#include "feeds/promos/Promotions.h"
#include "feeds/ui/IphoneScroller.h"
#include "platform/Debug.h"
#include "stage/Clock.h"
#include "stage/Stage.h"
#include "stage/TextField.h"

#include "tests/common/Cases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using feeds::Promotion;
using feeds::readPromotions;
using promostest::promotionsUrl;

// --- the reader ------------------------------------------------------------------------------

struct ReaderCase {
    const char* label;
    const char* text;
    // An empty list stands for a readable file without promotions, which is a different result
    // from a text that cannot be read.
    std::vector<Promotion> expected;
    // GoogleTest finds this friend by the type of its argument and prints the label when a case
    // fails.
    friend void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.label; }
};

class Reader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(Reader, ReadsEveryChildNodeOfTheRootAsOnePromotion) {
    const auto read = readPromotions(QString::fromUtf8(GetParam().text));
    // The reader's result can be empty, so it has to be tested before it is dereferenced below.
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, GetParam().expected);
}

// Sets the title alone. The other five fields keep their defaults, so a comparison with this value
// also demands that the reader left them empty.
Promotion titled(const char* title) {
    Promotion p;
    p.title = QString::fromUtf8(title);
    return p;
}

// The six values of a Promotion are given by position: readMore, url, title, description, date,
// month. Text that is only white space yields no promotion, but other text directly under the root
// yields one with empty fields: an element, "loose text" and another element make three.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reader,
    ::testing::Values(
        ReaderCase{"NoChildGivesNoPromotion", "<promotions>\n  \n</promotions>", {}},
        ReaderCase{"AllSixAttributes",
                   "<p><promo readMore=\"More\" url=\"http://x/1\" title=\"T\" description=\"D\" date=\"21\" "
                   "month=\"JUN\"/></p>",
                   {Promotion{"More", "http://x/1", "T", "D", "21", "JUN"}}},
        ReaderCase{"ChildrenOfAnyNameInDocumentOrder",
                   "<r><promo title=\"1\"/><event title=\"2\"/><promo title=\"3\"/><event title=\"4\"/>"
                   "<promo title=\"5\"/></r>",
                   {titled("1"), titled("2"), titled("3"), titled("4"), titled("5")}},
        ReaderCase{"TextUnderTheRootIsAPromotionWithoutAttributes", "<r><a title=\"x\"/>loose text<b/></r>",
                   {titled("x"), Promotion{}, Promotion{}}},
        ReaderCase{"CommentsAndInstructionsAreNoPromotions",
                   "<?xml version=\"1.0\"?><r><!-- c --><?pi x?><a title=\"x\"/></r>", {titled("x")}},
        ReaderCase{"ElementTextAndNestedElementsAreNotRead",
                   "<r><a title=\"x\"><title>no</title>text</a></r>", {titled("x")}},
        ReaderCase{"WhiteSpaceAtBothEndsIsDropped", "<r><a title=\"  x y \" url=\" http://x/ \"/></r>",
                   {[] {
                       // Only the ends are trimmed: "  x y " becomes "x y" and keeps the space in
                       // the middle.
                       Promotion p = titled("x y");
                       p.url = "http://x/";
                       return p;
                   }()}}),
    cases::ByLabel());

// The three texts are an empty one, one with mismatched tags and one whose root is never closed.
// The result has to be absent, not an empty list. The parameterised tests are registered as
// Cases/Reader, so this plain Reader suite does not clash with them.
TEST(Reader, ATextThatIsNoXmlDocumentGivesNothing) {
    EXPECT_FALSE(readPromotions(QString()));
    EXPECT_FALSE(readPromotions(QStringLiteral("<r><a></r>")));
    EXPECT_FALSE(readPromotions(QStringLiteral("<html>error")));
}

// --- the page --------------------------------------------------------------------------------

class PromotionsPage : public ::testing::Test, protected promostest::App {
protected:
    // Builds the page and puts it on the stage; the list starts its download there.
    void show() {
        page = runtime.symbols().createAs<feeds::PROMO_101>(QStringLiteral("PROMO_101"));
        ASSERT_TRUE(page);
        // The download begins with this call, so anything the page is to find, such as an answer,
        // a stored file or a frame rate, has to be set up before show().
        runtime.stage().addChild(page);
        list = std::dynamic_pointer_cast<feeds::Team1>(page->childByName(QStringLiteral("list_mc")));
        ASSERT_TRUE(list);
    }
    // Registers the answer first, then shows the page, then hands the answer over, so the rows can
    // be examined as soon as this returns.
    void showWith(const QByteArray& file) {
        fakes.http->answer(promotionsUrl(), file);
        show();
        fakes.deliver();
    }
    // The body is placed under the root unchanged, so a test can add loose text beside the
    // elements.
    static QByteArray file(const QString& body) { return "<promotions>" + body.toUtf8() + "</promotions>"; }
    // The values go into the attributes without escaping, so a caller has to write special
    // characters as XML references. The three-argument arg() replaces all places in one pass, so a
    // "%2" inside a title would stay as it is.
    static QString promo(const QString& title, const QString& description, const QString& url = {}) {
        return QStringLiteral("<promo title=\"%1\" description=\"%2\" date=\"4\" month=\"JUL\" url=\"%3\"/>")
            .arg(title, description, url);
    }
    // Gives null when the path leads to something that is no text field. A dot in the path steps
    // into a child.
    stage::TextField* field(const stage::DisplayObject& row, const char* path) {
        return dynamic_cast<stage::TextField*>(find(row, QLatin1String(path)));
    }
    // A test may have taken the page off the stage or released it already, hence both conditions.
    // The runtime belongs to the App base, which is destroyed after this body and after the
    // members below, so it can still be used here.
    ~PromotionsPage() override {
        if (page && page->parent())
            runtime.stage().removeChild(page.get());
    }

    std::shared_ptr<feeds::PROMO_101> page;
    // A second owner of the list beside the page: the list is destroyed only when this pointer has
    // been released too.
    std::shared_ptr<feeds::Team1> list;
};

TEST_F(PromotionsPage, PuttingTheListOnTheStageSetsTheRateAndFetchesTheOneFile) {
    // A rate other than 31 is set first, so the 31 below can only come from showing the page.
    runtime.clock().setFrameRate(60);
    show();
    EXPECT_EQ(runtime.clock().frameRate(), 31);
    EXPECT_EQ(fakes.http->requestedUrls(), QStringList{promotionsUrl()});
    EXPECT_TRUE(fakes.http->requests()[0].asText);
    EXPECT_EQ(fakes.http->requests()[0].kind, platform::Http::Kind::Feed);
    // Shown again, the same list does not fetch again.
    runtime.stage().removeChild(page.get());
    runtime.stage().addChild(page);
    EXPECT_EQ(fakes.http->requests().size(), 1u);
}

TEST_F(PromotionsPage, BuildsOneRowPerPromotionEdgeToEdgeInTheScroller) {
    showWith(promostest::fixture("promotions.xml"));
    const auto& rows = list->rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(field(*rows[0], "title_txt")->text(), "Fireworks");
    EXPECT_EQ(field(*rows[4], "month_txt")->text(), "AUG");
    EXPECT_EQ(field(*rows[2], "date_txt")->text(), "13");
    EXPECT_EQ(field(*rows[1], "dateDesc_mc.desc_txt")->text(), "Catch on the field.");
    // Row names count from 0 like the vector, so item3 is the fourth row.
    EXPECT_EQ(find(*page, "list_mc.scroller_mc.holder_mc.item3"), rows[3].get());
    EXPECT_EQ(rows[0]->y(), 0);
    for (size_t i = 1; i < rows.size(); ++i) {
        // The rows touch without a gap: with heights of 150 and 210, the first three would stand
        // at 0, 150 and 360.
        EXPECT_DOUBLE_EQ(rows[i]->y(), rows[i - 1]->y() + rows[i - 1]->height()) << i;
        EXPECT_TRUE(rows[i]->visible());
    }

    auto scroller = list->scroller();
    ASSERT_TRUE(scroller);
    EXPECT_EQ(scroller->content(), list->holder());
    EXPECT_EQ(list->holder()->parent(), scroller.get());
    EXPECT_EQ(scroller->widthView(), 640);
    EXPECT_EQ(scroller->heightView(), 996);
    EXPECT_EQ(QPointF(scroller->x(), scroller->y()), QPointF(0, 110));
    // The scroller stands where the layout stood; the layout is drawn above the list and lets
    // presses through.
    auto layout = list->childByName(QStringLiteral("layout_mc"));
    ASSERT_TRUE(layout);
    EXPECT_EQ(list->childIndex(layout.get()), list->numChildren() - 1);
    EXPECT_EQ(list->childIndex(scroller.get()), 0);
    EXPECT_FALSE(layout->mouseEnabled());
    // The rows start 30 down and glide up into place within 16 ticks.
    EXPECT_EQ(list->holder()->y(), 30);
    runtime.advanceFrames(16);
    EXPECT_EQ(list->holder()->y(), 0);
}

TEST_F(PromotionsPage, ARowGrowsWithItsDescription) {
    const QString oneLine = QStringLiteral("Short.");
    // The line breaks are written as &#10; because XML turns a raw line break inside an attribute
    // into a space, which would leave a single line.
    const QString fiveLines = QStringLiteral("Line one&#10;line two&#10;line three&#10;line four&#10;line five");
    showWith(file(promo("One", oneLine) + promo("Five", fiveLines) + promo("Next", oneLine)));
    const auto& rows = list->rows();
    ASSERT_EQ(rows.size(), 3u);
    // The second row has four lines more than the first, so a difference above 100 shows that the
    // row has grown with its text.
    EXPECT_GT(rows[1]->height(), rows[0]->height() + 100);
    EXPECT_DOUBLE_EQ(rows[2]->y(), rows[1]->y() + rows[1]->height());

    for (const auto& row : rows) {
        auto* date = field(*row, "date_txt");
        auto* desc = field(*row, "dateDesc_mc.desc_txt");
        auto* block = find(*row, "dateDesc_mc");
        auto* bg = find(*row, "bg_mc");
        auto* read = find(*row, "read_mc");
        ASSERT_TRUE(date && desc && block && bg && read);
        EXPECT_DOUBLE_EQ(date->boxHeight(), date->textHeight());
        // The sizes depend on each other in order: text, description box, card, block, button.
        // With a text height of 50 the box is 60; if it starts at 0, the card is 60 + 30 = 90
        // high.
        EXPECT_DOUBLE_EQ(desc->boxHeight(), desc->textHeight() + 10);
        EXPECT_EQ(desc->scaleY(), 1); // the box grows, the text keeps its size
        EXPECT_NEAR(bg->height(), desc->y() + desc->height() + 30, 1e-9);
        // The block is centred on the card and then moved 2 down: a block 60 high on a card of 90
        // stands at (90 - 60) / 2 + 2 = 17.
        EXPECT_NEAR(block->y(), (bg->height() - block->height()) / 2 + 2, 1e-9);
        // Continuing those numbers, a button 20 high stands at 17 + 60 - 20 + 7 = 64, so its foot
        // is at 84.
        EXPECT_NEAR(read->y(), block->y() + block->height() - read->height() + 7, 1e-9);
        // The description lies on its card, and the button's foot 7 below the block's.
        EXPECT_LE(block->y() + block->height(), bg->height());
    }
}

TEST_F(PromotionsPage, APressOnAReadButtonOpensItsLinkAtOnceAlsoWhenTheTouchThenDrags) {
    showWith(promostest::fixture("promotions.xml"));
    // The glide has to be over first, or the button would still be moving when its centre is
    // measured.
    runtime.advanceFrames(16);
    auto* read = find(*list->rows()[1], "read_mc");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->buttonMode());
    const QPointF at = read->bounds(nullptr).center();
    auto& stage = runtime.stage();
    // Makes sure that the press really reaches the button and is not taken by the layout drawn
    // above the list.
    ASSERT_EQ(stage.pointerTarget(at), read);
    stage.pointerDown(at);
    // Checked before the touch is released, because the link opens on the press and does not wait
    // for a full click.
    EXPECT_EQ(fakes.links->opened(), QStringList{"http://127.0.0.1:9/promo#catch"});
    const double before = list->holder()->y();
    stage.pointerMove(at - QPointF(0, 200));
    stage.pointerUp(at - QPointF(0, 200));
    // The five rows fit in the window: the drag moves them by the square root of its travel.
    EXPECT_NEAR(list->holder()->y(), before - std::sqrt(200.0), 1e-9);
    // Neither the drag nor the release opens the link a second time.
    EXPECT_EQ(fakes.links->opened().size(), 1);
}

TEST_F(PromotionsPage, ARowWithoutALinkAndTextUnderTheRootOpenNothing) {
    // Gives two rows: the promotion with an empty url, and one for the loose text, which has no
    // attributes at all.
    showWith(file(promo("No link", "None.") + "loose text"));
    ASSERT_EQ(list->rows().size(), 2u);
    runtime.advanceFrames(16);
    for (const auto& row : list->rows()) {
        auto* read = find(*row, "read_mc");
        ASSERT_TRUE(read);
        runtime.stage().pointerDown(read->bounds(nullptr).center());
        runtime.stage().pointerUp(read->bounds(nullptr).center());
    }
    // The row made from text has to show an empty title and not whatever its design contains.
    EXPECT_EQ(field(*list->rows()[1], "title_txt")->text(), "");
    EXPECT_TRUE(fakes.links->opened().isEmpty());
}

// A well-formed file without promotions still gets its scroller and holder, unlike a download that
// brings no usable file.
TEST_F(PromotionsPage, AFileWithNoPromotionGivesAScrollerOverAnEmptyHolderWithoutABar) {
    showWith("<promotions/>");
    EXPECT_TRUE(list->rows().empty());
    ASSERT_TRUE(list->scroller());
    EXPECT_EQ(list->holder()->numChildren(), 0);
    stage::Event press{stage::EventType::Press};
    press.stagePos = {320, 600};
    // The press goes straight to the scroller's handler, at a point inside its window. With
    // nothing to scroll, the bar keeps a length of 0.
    list->scroller()->handleMouseDown(press);
    EXPECT_EQ(list->scroller()->barLength(), 0);
    // Twenty ticks are more than the 16 of the opening glide, so the holder has to be at rest at
    // 0.
    runtime.advanceFrames(20);
    EXPECT_EQ(list->holder()->y(), 0);
}

// One way in which the page ends up without a list; kind decides how the test prepares the
// request.
struct NoListCase {
    const char* label;
    enum { Refused, Failed, Malformed } kind;
    friend void PrintTo(const NoListCase& c, std::ostream* os) { *os << c.label; }
};

class NoList : public PromotionsPage, public ::testing::WithParamInterface<NoListCase> {};

TEST_P(NoList, LeavesTheDesignedLookWithNoRowsAndNoScroller) {
    switch (GetParam().kind) {
    case NoListCase::Refused: fakes.http->refuse(promotionsUrl()); break;
    // Nothing is registered for the address, and that absence is what makes the download fail.
    case NoListCase::Failed: break;
    case NoListCase::Malformed: fakes.http->answer(promotionsUrl(), "<html><body>Server error"); break;
    }
    show();
    fakes.deliver();
    EXPECT_FALSE(list->scroller());
    EXPECT_FALSE(list->holder());
    EXPECT_TRUE(list->rows().empty());
    ASSERT_TRUE(page->childByName(QStringLiteral("emptyNote")));
    // Only a request that cannot be started writes a line to the debug output; a failed download
    // and a malformed file leave it empty.
    const QStringList expected =
        GetParam().kind == NoListCase::Refused ? QStringList{"Impossible to load request document."} : QStringList{};
    EXPECT_EQ(fakes.debug->lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoList,
                         ::testing::Values(NoListCase{"RequestThatCannotBeStarted", NoListCase::Refused},
                                           NoListCase{"FailedDownload", NoListCase::Failed},
                                           NoListCase{"NotWellFormed", NoListCase::Malformed}),
                         cases::ByLabel());

TEST_F(PromotionsPage, TheTitleTakesTheClubsAwayColour) {
    fakes.storage->put(platform::Folder::Storage, "data/currentMLB.xml",
                       "<team><Info><awayColor>0xFF5910</awayColor></Info></team>");
    show();
    auto* title = dynamic_cast<stage::TextField*>(page->childByName(QStringLiteral("cityName")).get());
    ASSERT_TRUE(title);
    const quint32 designed = title->textColor();
    // If the design already had the club's colour, the last check would pass without the page
    // having done anything.
    EXPECT_NE(designed, 0xFF5910u);
    // The colour changes only with this delivery; until then the title shows its designed one.
    fakes.deliver();
    EXPECT_EQ(title->textColor(), 0xFF5910u);
}

TEST_F(PromotionsPage, WithoutAStoredTeamFileTheTitleKeepsItsDesignedColour) {
    show();
    auto* title = dynamic_cast<stage::TextField*>(page->childByName(QStringLiteral("cityName")).get());
    ASSERT_TRUE(title);
    const quint32 designed = title->textColor();
    // The delivery still has to run, so that the page gets its chance to react to the absent file.
    fakes.deliver();
    EXPECT_EQ(title->textColor(), designed);
}

TEST_F(PromotionsPage, ADownloadThatArrivesAfterThePageIsGoneChangesNothing) {
    fakes.http->answer(promotionsUrl(), promostest::fixture("promotions.xml"));
    show();
    // The stage, the page and the test all hold on to these objects, so the page leaves the stage
    // first and then both pointers are released.
    runtime.stage().removeChild(page.get());
    std::weak_ptr<feeds::Team1> weak = list;
    page.reset();
    list.reset();
    // Shows that the pending download does not keep the list alive.
    EXPECT_TRUE(weak.expired());
    fakes.deliver();
    // A scroller built by the late answer could have left a listener on the stage, so there must
    // be none for moves.
    EXPECT_FALSE(runtime.stage().hasListener(stage::EventType::Move));
}

} // namespace
