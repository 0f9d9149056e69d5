// The news page over the services' doubles: the configuration the team number picks, the feed
// chooser, the list and its rows, pictures, the loading overlay and the way out of a stalled load.
#include "news_harness.h"

#include "stage/Bitmap.h"
#include "stage/Clock.h"

using namespace newstest;

namespace {

// One team file and the address the page has to request once it has read that file. The test
// compares the address with the full list of requests, so a null path demands that nothing at all
// is asked for.
struct TeamCase {
    const char* name;
    QByteArray teamFile;
    const char* path; // null: no configuration is requested
};
// GoogleTest prints a parameter through this operator when a case fails; without it the output
// would show the bytes of the struct instead of a readable name.
std::ostream& operator<<(std::ostream& os, const TeamCase& c) { return os << c.name; }

// Whole numbers from 0 to 30 lead to a configuration, and 30 and 31 stand on either side of the
// upper limit. White space and hexadecimal are accepted: " 0x13 " is 1 * 16 + 3 = 19 and so shares
// its path with club_19. A file without a usable number counts as 0, while a number that is
// present but out of range, or no whole number, requests nothing.
const TeamCase kTeams[] = {
    {"league_wide_0", teamNumber("0"), "/assets/news/mlb_news_config.xml"},
    {"club_19", teamNumber("19"), "/assets/news/dove_news_config.xml"},
    {"club_30", teamNumber("30"), "/assets/news/rockies_news_config.xml"},
    {"padded_hexadecimal_19", teamNumber(" 0x13 "), "/assets/news/dove_news_config.xml"},
    {"no_teamID_is_0", teamFile(""), "/assets/news/mlb_news_config.xml"},
    {"teamID_without_XPOSITION_is_0", teamFile("<teamID/>"), "/assets/news/mlb_news_config.xml"},
    {"above_30", teamNumber("31"), nullptr},
    {"negative", teamNumber("-1"), nullptr},
    {"fraction", teamNumber("2.5"), nullptr},
    {"a_word", teamNumber("Mets"), nullptr},
};

// NewsPage already brings in testing::Test, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TeamNumbers : public NewsPage, public ::testing::WithParamInterface<TeamCase> {};

TEST_P(TeamNumbers, PickTheConfiguration) {
    // The file has to be in place before the page is built, so that the page finds it when it
    // reads the team.
    storeTeam(GetParam().teamFile);
    build();
    settle();
    const QStringList urls = fakes.http->requestedUrls();
    if (GetParam().path) {
        // The whole list is compared, so a second request or a repeated one fails the case too.
        EXPECT_EQ(urls, QStringList{kServer + GetParam().path});
    } else {
        EXPECT_TRUE(urls.isEmpty()) << urls.join(' ').toStdString();
        EXPECT_EQ(overlays(), 1); // the overlay of set-up stays (until the stall time-out)
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each to be
// unique, which is why the names in the table are written like identifiers.
INSTANTIATE_TEST_SUITE_P(NewsPage, TeamNumbers, ::testing::ValuesIn(kTeams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewsPage, SetsTheDisplayRateAndTheTitleColour) {
    open(1, 1);
    EXPECT_EQ(runtime.clock().frameRate(), 31);
    EXPECT_EQ(page->child<stage::TextField>(QStringLiteral("cityName"))->textColor(), 0xFF5910u);
    EXPECT_FALSE(page->childByName(QStringLiteral("mainPanel"))->visible());
    EXPECT_EQ(page->childByName(QStringLiteral("rss_mc"))->x(), 511);
    EXPECT_EQ(chooser().x(), -60);
    EXPECT_EQ(chooser().componentWidth(), 200);
}

TEST_F(NewsPage, ThreeFeedsFillTheChooserAndLoadTheFirst) {
    storeTeam(teamNumber("19"));
    fakes.http->answer(kServer + "/assets/news/dove_news_config.xml", configuration(3));
    // With automatic answers off, each stage of the load waits for the test: first the team file,
    // then request 0 for the configuration, then request 1 for the first feed. The state between
    // two stages can thus be checked.
    fakes.http->setAutoRespond(false);
    build();
    fakes.deliver(); // the team data file
    ASSERT_TRUE(fakes.http->respond(0, configuration(3)));
    fakes.deliver();
    ASSERT_EQ(chooser().length(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chooser().itemAt(i)->label, QStringLiteral("Feed %1").arg(i + 1));
        // Labels count from 1 but data counts from 0 and is text: the last row reads "Feed 3" and
        // carries "2".
        EXPECT_EQ(chooser().itemAt(i)->data, QString::number(i));
    }
    // The first feed is requested without any choice by the user; feedUrl() counts from 1, like
    // the labels.
    EXPECT_EQ(fakes.http->requestedUrls().last(), feedUrl(1));
    // The chooser lies above everything designed and directly below the feed's overlay.
    EXPECT_GT(indexOf("rss_cb"), indexOf("mainPanel"));
    EXPECT_EQ(indexOf("rss_cb") + 1, page->childIndex(page->preloader_mc().get()));
    // The fade of set-up's overlay removes that overlay only; the feed's stays current.
    runtime.advance(600);
    EXPECT_EQ(overlays(), 1);
    ASSERT_TRUE(page->preloader_mc());
    ASSERT_TRUE(fakes.http->respond(1, feed(4)));
    fakes.deliver();
    // Time has to move on after the delivery before overlays are counted, because an overlay fades
    // out and does not vanish at once.
    runtime.advance(600);
    EXPECT_EQ(overlays(), 0);
    EXPECT_FALSE(page->preloader_mc());
    EXPECT_EQ(page->items_array().size(), 4u);
    EXPECT_EQ(selectedLabel().text(), QStringLiteral("Latest stories")); // nothing chosen yet
}

// choose() takes a row counted from 0 and feedUrl() a feed counted from 1, so choose(2) has to
// request feedUrl(3).
TEST_F(NewsPage, ChoosingTheThirdLoadsItsAddressAndShowsItsLabel) {
    open(3, 2);
    fakes.http->answer(feedUrl(3), feed(5));
    choose(2);
    // Label and request are checked before settle(), so both have to follow from the choice itself
    // and not from the arrival of the feed.
    EXPECT_EQ(selectedLabel().text(), QStringLiteral("Feed 3"));
    EXPECT_EQ(fakes.http->requestedUrls().last(), feedUrl(3));
    settle();
    EXPECT_EQ(page->items_array().size(), 5u);
    EXPECT_EQ(overlays(), 0);
    // Choosing the row already chosen changes nothing.
    const int requests = int(fakes.http->requests().size());
    choose(2);
    EXPECT_EQ(int(fakes.http->requests().size()), requests);
}

// A feed without items still counts as a finished load: the pane is built with no rows in it, the
// overlay goes, and the page does not report a stall.
TEST_F(NewsPage, AFeedWithoutItemsLeavesNoOverlay) {
    open(2, 0);
    EXPECT_TRUE(page->items_array().empty());
    EXPECT_TRUE(page->scroll_mc());
    EXPECT_EQ(overlays(), 0);
    EXPECT_FALSE(page->loadStalled());
}

TEST_F(NewsPage, AConfigurationWithoutFeedsEndsWithAnEmptyChooserAndNoOverlay) {
    storeTeam(teamNumber("19"));
    fakes.http->answer(kServer + "/assets/news/dove_news_config.xml", "<newsConfig/>");
    build();
    settle();
    EXPECT_EQ(chooser().length(), 0);
    EXPECT_EQ(overlays(), 0);
    // Unlike a feed that is merely empty, a configuration without feeds leaves nothing to load, so
    // neither a feed nor a scroll pane comes into being.
    EXPECT_FALSE(page->feed_mc());
    EXPECT_FALSE(page->scroll_mc());
}

TEST_F(NewsPage, RowsStandTwoUnitsApartFromTheTop) {
    open(1, 4);
    const auto& rows = page->items_array();
    ASSERT_EQ(rows.size(), 4u);
    const double h = rows[0]->height();
    // With a height of 0 the rows would stand at 0, 2, 4 and 6 and the loop below would still
    // pass, so a real height is demanded first.
    ASSERT_GT(h, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each row starts one height plus 2 below the one before: at a height of 100 the four rows
        // would stand at 0, 102, 204 and 306.
        EXPECT_DOUBLE_EQ(rows[i]->y(), double(i) * (h + 2)) << "row " << i;
        EXPECT_EQ(rows[i]->x(), 0);
    }
    auto pane = page->scroll_mc();
    EXPECT_EQ(pane->x(), -40);
    EXPECT_EQ(pane->y(), 100);
    EXPECT_EQ(pane->paneWidth(), 720);
    EXPECT_EQ(pane->paneHeight(), 936);
    EXPECT_FALSE(pane->barShown(1));
    // Child indexes start at 0 and later children are drawn above earlier ones, so the last index
    // means that the pane lies on top.
    EXPECT_EQ(page->childIndex(pane.get()), page->numChildren() - 1);
}

TEST_F(NewsPage, PicturesGoToTheirRowsAndATallOneOverlapsTheNext) {
    storeTeam(teamNumber("19"));
    fakes.http->answer(kServer + "/assets/news/dove_news_config.xml", configuration(1));
    // Five kinds of enclosure: a good picture, none at all, an empty address, the word
    // "undefined", and an address whose answer is not a picture. Only the first and the last may
    // cause a request.
    QByteArray items = "<rss><channel>"
                       "<item><title>A</title><enclosure url=\"" + pictureUrl(1).toUtf8() + "\"/></item>"
                       "<item><title>B</title></item>"
                       "<item><title>C</title><enclosure url=\"\"/></item>"
                       "<item><title>D</title><enclosure url=\"undefined\"/></item>"
                       "<item><title>E</title><enclosure url=\"" + pictureUrl(5).toUtf8() + "\"/></item>"
                       "</channel></rss>";
    fakes.http->answer(feedUrl(1), items);
    fakes.http->answer(pictureUrl(1), platform::testing::pngBytes(100, 400));
    fakes.http->answer(pictureUrl(5), "no picture");
    build();
    settle();
    const auto& rows = page->items_array();
    ASSERT_EQ(rows.size(), 5u);
    int pictureRequests = 0;
    for (const QString& u : fakes.http->requestedUrls())
        pictureRequests += u.startsWith(QLatin1String("http://pictures.test/"));
    EXPECT_EQ(pictureRequests, 2);

    auto picture = rows[0]->img_mc()->child<stage::Bitmap>(QStringLiteral("picture"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->x(), 5);
    EXPECT_EQ(picture->y(), 5);
    EXPECT_TRUE(picture->smoothing());
    EXPECT_EQ(picture->image().height(), 400);
    // Rows keep their places: the picture reaches over the next one.
    EXPECT_GT(rows[0]->y() + rows[0]->height(), rows[1]->y());
    // Row 0 cannot supply the usual row height, since its tall picture counts towards its own
    // height. Row 2 has no picture and gives the plain height.
    EXPECT_DOUBLE_EQ(rows[1]->y(), rows[2]->height() + 2);
    EXPECT_EQ(rows[4]->img_mc()->numChildren(), 0); // no bitmap picture
}

TEST_F(NewsPage, AChangeKeepsTheEarlierListUnderTheOverlayUntilTheNewFeedIsParsed) {
    open(2, 12);
    // This pointer keeps the earlier pane alive after the page has let go of it, so its parent can
    // still be asked for at the end.
    auto pane = page->scroll_mc();
    pane->setVerticalScrollPosition(500);
    // The position may be limited to the length of the list, so anything above 0 will do. It has
    // to differ from 0, or the last check could not show that the new list starts at the top.
    ASSERT_GT(pane->verticalScrollPosition(), 0);
    fakes.http->setAutoRespond(false);
    choose(1);
    fakes.deliver();
    runtime.advance(600);
    // The old list is still there, under the new overlay.
    EXPECT_EQ(page->scroll_mc(), pane);
    EXPECT_EQ(pane->parent(), page.get());
    ASSERT_TRUE(page->preloader_mc());
    EXPECT_GT(page->childIndex(page->preloader_mc().get()), page->childIndex(pane.get()));
    EXPECT_GT(page->childIndex(page->preloader_mc().get()), indexOf("rss_cb"));
    // The overlay takes the presses on the list and on the chooser.
    EXPECT_EQ(runtime.stage().pointerTarget({320, 500}), page->preloader_mc().get());
    EXPECT_EQ(runtime.stage().pointerTarget({60, 50}), page->preloader_mc().get());

    // The feed just chosen is the newest request, hence the last index.
    ASSERT_TRUE(fakes.http->respond(int(fakes.http->requests().size()) - 1, feed(3)));
    settle();
    EXPECT_NE(page->scroll_mc(), pane);
    EXPECT_EQ(pane->parent(), nullptr);
    EXPECT_EQ(page->items_array().size(), 3u);
    EXPECT_EQ(page->scroll_mc()->verticalScrollPosition(), 0);
}

TEST_F(NewsPage, APictureOfAReplacedListIsDropped) {
    open(2, 1, true);
    // The first list's picture was requested; answer it only after the list has been replaced.
    fakes.http->answer(feedUrl(2), feed(1, true));
    fakes.http->setAutoRespond(false);
    choose(1);
    fakes.deliver();
    // The index is taken now, while the feed is still the newest request; pictures requested after
    // the feed is parsed are added behind it.
    const int feedRequest = int(fakes.http->requests().size()) - 1;
    ASSERT_TRUE(fakes.http->respond(feedRequest, feed(1, true)));
    fakes.deliver();
    // Every request made so far is answered, including some that were answered before, so the
    // result of respond() is not checked.
    for (int n = 0; n < int(fakes.http->requests().size()); ++n)
        fakes.http->respond(n, platform::testing::pngBytes(20, 20));
    settle();
    ASSERT_EQ(page->items_array().size(), 1u);
    // A picture of the first list that landed in the new row would raise this count to 2.
    EXPECT_EQ(page->items_array()[0]->img_mc()->numChildren(), 1);
}

// A load that never answers: the options button stays reachable, and after the time-out the
// overlay goes and the page says so; a late answer still fills the page.
TEST_F(NewsPage, AStalledLoadLeavesAWayOut) {
    storeTeam(teamNumber("19"));
    fakes.http->setAutoRespond(false);
    build();
    // This hands over the team file only; the configuration, request 0, stays open and is what
    // stalls.
    fakes.deliver();
    runtime.advance(600);
    auto options = page->childByName(QStringLiteral("showPopUp"));
    ASSERT_TRUE(options);
    const QPointF optionsAt = options->bounds(nullptr).center();
    EXPECT_EQ(runtime.stage().pointerTarget(optionsAt), options.get());
    EXPECT_EQ(runtime.stage().pointerTarget({320, 500}), page->preloader_mc().get());
    EXPECT_FALSE(page->loadStalled());

    // The full time-out is added to the 600 already past, so the limit is exceeded even if the
    // count began late in the set-up.
    runtime.advance(Main::kStallMs);
    settle();
    EXPECT_EQ(overlays(), 0);
    EXPECT_TRUE(page->loadStalled());
    EXPECT_TRUE(page->childByName(QStringLiteral("loadMessage"))->visible());

    // The time-out does not give up the request: it can still be answered, the load goes on to the
    // feed as request 1, and the stalled state is taken back.
    ASSERT_TRUE(fakes.http->respond(0, configuration(2)));
    fakes.deliver();
    ASSERT_TRUE(fakes.http->respond(1, feed(2)));
    settle();
    EXPECT_EQ(chooser().length(), 2);
    EXPECT_EQ(page->items_array().size(), 2u);
    EXPECT_FALSE(page->loadStalled());
    EXPECT_EQ(overlays(), 0);
}

TEST_F(NewsPage, RowsShowTheTextSubsetOfTheirHtml) {
    storeTeam(teamNumber("19"));
    fakes.http->answer(kServer + "/assets/news/dove_news_config.xml", configuration(1));
    // The markup arrives in two ways: escaped in the title, where the XML reader turns &lt; back
    // into a tag bracket, and as it stands in the CDATA section of the description.
    fakes.http->answer(feedUrl(1),
                       "<rss><channel><item><title>Big &lt;font size=\"7\"&gt;news&lt;/font&gt;</title>"
                       "<description><![CDATA[<script>alert(1)</script><img src=\"http://x/t.png\">"
                       "<p style=\"font-size:200px\">Read <a href=\"http://x\">more</a></p>]]></description>"
                       "<pubDate>today</pubDate></item></channel></rss>");
    build();
    settle();
    ASSERT_EQ(page->items_array().size(), 1u);
    const auto& row = page->items_array()[0];
    EXPECT_EQ(row->title_txt()->text(), QStringLiteral("Big news"));
    // The script goes together with its text, so "alert(1)" must not show, whereas the link and
    // the paragraph lose only their tags. Trimming leaves out any line break that the paragraph
    // adds.
    EXPECT_EQ(row->desc_txt()->text().trimmed(), QStringLiteral("Read more"));
    EXPECT_FALSE(row->desc_txt()->htmlText().contains(QLatin1String("img")));
    EXPECT_EQ(row->date_txt()->text(), QStringLiteral("today"));
    EXPECT_FALSE(row->title_txt()->mouseEnabled());
    EXPECT_FALSE(row->desc_txt()->mouseWheelEnabled());
}

} // namespace
