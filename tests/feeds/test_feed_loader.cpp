// The news feed as the loader reads it (one table of feeds and the records they give), the
// configuration reader, and the document loader's one notice.
#include "feeds/news/FeedItems.h"
#include "feeds/news/FeedLoader.h"
#include "feeds/news/NewsConfiguration.h"
#include "feeds/utils/XMLLoader.h"
#include "platform/testing/FakeServices.h"

#include <gtest/gtest.h>

using feeds::FeedItem;

namespace {

// One row of the parser's table: the text goes through feeds::parseFeed and the records must come
// back in this order. A record's five texts stand as title, link, description, picture address and
// date, and one the feed does not give is expected empty, not absent.
struct FeedCase {
    const char* name;
    QString text;
    std::vector<FeedItem> records;
};

// googletest prints a failing row through this; without it the report would show the struct's raw
// bytes.
std::ostream& operator<<(std::ostream& os, const FeedCase& c) { return os << c.name; }

// Puts the channel where the parser looks for it, as the root's first child. Rows that test
// another shape of root write out their whole text instead.
QString rss(const QString& channel) { return "<rss version=\"2.0\"><channel>" + channel + "</channel></rss>"; }

const std::vector<FeedCase> kFeeds = {
    {"three_items_in_order_and_the_channel_title_passed_over",
     rss("<title>Channel</title><link>http://c/</link>"
         "<item><title>One</title><link>http://a/1</link></item>"
         "<item><title>Two</title><pubDate>Sat, 13 Jun 2026</pubDate></item>"
         "<item><title>Three</title><description>d3</description></item>"),
     {{"One", "http://a/1", "", "", ""}, {"Two", "", "", "", "Sat, 13 Jun 2026"}, {"Three", "", "d3", "", ""}}},
    {"two_categories_and_an_enclosure_give_the_picture",
     rss("<item><category>a</category><category>b</category>"
         "<enclosure url=\"http://p/1.png\" length=\"5\" type=\"image/png\"/></item>"),
     {{"", "", "", "http://p/1.png", ""}}},
    {"the_last_of_two_titles_wins",
     rss("<item><title>First</title><title>Second</title></item>"),
     {{"Second", "", "", "", ""}}},
    {"the_last_enclosure_wins_even_without_an_address",
     rss("<item><enclosure url=\"http://p/1.png\"/><enclosure type=\"image/png\"/></item>"),
     {{"", "", "", "", ""}}},
    {"markup_in_a_cdata_section_arrives_as_text",
     rss("<item><description><![CDATA[<b>Bold</b> &amp; more]]></description></item>"),
     {{"", "", "<b>Bold</b> &amp; more", "", ""}}},
    {"escaped_markup_arrives_as_text",
     rss("<item><description>&lt;i&gt;x&lt;/i&gt;</description></item>"),
     {{"", "", "<i>x</i>", "", ""}}},
    {"an_empty_title_and_no_date_give_empty_texts",
     rss("<item><title/><link>http://a/</link></item>"),
     {{"", "http://a/", "", "", ""}}},
    {"a_first_child_that_is_an_element_gives_the_empty_text",
     rss("<item><title><b>x</b> tail</title></item>"),
     {{"", "", "", "", ""}}},
    {"prefixed_names_are_not_the_enclosure_or_the_date",
     rss("<item xmlns:media=\"http://m/\" xmlns:dc=\"http://d/\"><media:enclosure url=\"http://p/x.png\"/>"
         "<dc:pubDate>never</dc:pubDate><title>T</title></item>"),
     {{"T", "", "", "", ""}}},
    {"a_first_child_that_is_no_channel_gives_no_records",
     "<rss><title>Not a channel</title><channel><item><title>x</title></item></channel></rss>",
     {}},
    {"the_channel_is_the_first_child_whatever_its_name",
     "<feed><entries><item><title>x</title></item><entry><title>y</title></entry></entries></feed>",
     {{"x", "", "", "", ""}}},
    {"a_comment_and_blank_lines_change_nothing",
     "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<rss>\n\n  <channel>\n    <!-- c -->\n    <item>\n"
     "      <title>  Spaced  </title>\n    </item>\n\n  </channel>\n</rss>\n",
     {{"Spaced", "", "", "", ""}}},
    {"a_root_without_children_gives_no_records", "<rss/>", {}},
};

class FeedRules : public ::testing::TestWithParam<FeedCase> {};

TEST_P(FeedRules, GiveTheseRecords) {
    const auto items = feeds::parseFeed(GetParam().text);
    // An empty list still counts as a result here, as for "<rss/>"; only text that does not parse
    // gives none. The stop also keeps the next line from dereferencing nothing.
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, GetParam().records);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Feeds, FeedRules, ::testing::ValuesIn(kFeeds),
                         [](const auto& info) { return std::string(info.param.name); });

// The table's tests run under the prefix Feeds/, so this plain suite of the same name does not
// clash with them. Mismatched tags, no text and text without an element are each refused, not read
// as a feed of no items.
TEST(FeedRules, TextThatIsNoXmlGivesNothing) {
    EXPECT_FALSE(feeds::parseFeed(QStringLiteral("<rss><channel><item></rss>")));
    EXPECT_FALSE(feeds::parseFeed(QString()));
    EXPECT_FALSE(feeds::parseFeed(QStringLiteral("just words")));
}

TEST(NewsConfiguration, EveryChildIsOneFeedWhateverItsName) {
    const auto doc = feeds::XMLLoader::parseDocument(QStringLiteral(
        "<config><feed url=\"http://f/1\">One</feed><other url=\" http://f/2 \"/><x>Three</x></config>"));
    ASSERT_TRUE(doc);
    // Label first, then address. The blanks around the second address stay, and a missing address
    // or label becomes an empty text, so no child is skipped.
    const std::vector<feeds::NewsFeed> expected = {{"One", "http://f/1"}, {"", " http://f/2 "}, {"Three", ""}};
    EXPECT_EQ(feeds::readNewsConfiguration(*doc), expected);
}

// 0 and 30 are the two ends of the table; one step beyond either gives no path.
TEST(NewsConfiguration, TheTableHasARowForEveryTeamNumber) {
    EXPECT_EQ(feeds::newsConfigurationPath(0), QStringLiteral("/assets/news/mlb_news_config.xml"));
    EXPECT_EQ(feeds::newsConfigurationPath(19), QStringLiteral("/assets/news/dove_news_config.xml"));
    EXPECT_EQ(feeds::newsConfigurationPath(30), QStringLiteral("/assets/news/rockies_news_config.xml"));
    EXPECT_FALSE(feeds::newsConfigurationPath(31));
    EXPECT_FALSE(feeds::newsConfigurationPath(-1));
}

// The document loader: one notice with the node tree, then cleared; none when the download fails
// or the text does not parse.
class DocumentLoader : public ::testing::Test {
protected:
    // Holds answers back until deliver(), so a test can look at a loader, or drop it, while its
    // request is still open.
    platform::testing::FakeServices fakes;
    int notices = 0;
    QString rootName;
    // Starts at -1 so that "no notice came" differs from a root without children.
    int rootChildren = -1;

    // The listener is attached before the request starts. The caller has to keep the returned
    // pointer, since a dropped loader sends nothing.
    std::shared_ptr<feeds::XMLLoader> load(const QString& url) {
        auto loader = std::make_shared<feeds::XMLLoader>();
        loader->addEventListener(feeds::CustomEvent::ONLOADED, [this](feeds::CustomEvent& e) {
            ++notices;
            // Refers to the document inside the event without copying it, and throws if the event
            // carries another type. What the tests need is copied out here because the loader
            // clears its document after the notice.
            const auto& doc = std::any_cast<const platform::XmlDocument&>(e.data);
            rootName = doc.firstChild().name();
            rootChildren = int(doc.root().childNodes().size());
        });
        loader->load(url);
        return loader;
    }
};

TEST_F(DocumentLoader, HandsOverTheNodeTreeOnceThenClearsIt) {
    fakes.http->answer("http://h/doc.xml", "<?xml version=\"1.0\"?>\n<!-- c -->\n<a>\n  <b/>\n  <?pi x?>\n  <c>t</c>\n</a>");
    auto loader = load("http://h/doc.xml");
    EXPECT_TRUE(loader->urlLoader());
    EXPECT_EQ(loader->file_url(), "http://h/doc.xml");
    fakes.deliver();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(rootName, "a"); // the document's first child is its root element
    // b and c count; the blanks and the processing instruction between them do not.
    EXPECT_EQ(rootChildren, 2);
    EXPECT_FALSE(loader->urlLoader());
    EXPECT_FALSE(loader->file_xml());
}

TEST_F(DocumentLoader, AFailedDownloadOrABrokenTextSendsNothing) {
    fakes.http->answer("http://h/broken.xml", "<a><b></a>");
    // No answer was set for this address, so the download fails. Both loaders are kept alive, so
    // that the silence comes from the failure and not from a dropped loader.
    auto failed = load("http://h/missing.xml");
    auto broken = load("http://h/broken.xml");
    fakes.deliver();
    EXPECT_EQ(notices, 0);
}

TEST_F(DocumentLoader, ALoaderDroppedBeforeItsDocumentArrivesSendsNothing) {
    fakes.http->answer("http://h/doc.xml", "<a/>");
    // Releases the only reference the test has while the request is still open; the later delivery
    // must not reach the fixture's listener.
    load("http://h/doc.xml").reset();
    fakes.deliver();
    EXPECT_EQ(notices, 0);
}

} // namespace
