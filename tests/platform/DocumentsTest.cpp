// XML and JSON reading.
#include "platform/Json.h"
#include "platform/Xml.h"
#include "tests/common/Cases.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using platform::XmlDocument;
using platform::XmlNode;

namespace {

TEST(Xml, TextThatIsNotWellFormedGivesNoDocument) {
    const char* bad[] = {
        "", "   ", "plain text", "<a>", "<a></b>", "<a/><b/>", "<a x='1' x='2'/>",
        "<a><x:b/></a>", // a prefix bound to no namespace
        "<a>&undefined;</a>", "<?xml version='1.0'?>",
        // An entity that would grow without bound is refused rather than expanded.
        "<!DOCTYPE a [<!ENTITY x 'xxxxxxxxxx'><!ENTITY y '&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;'>"
        "<!ENTITY z '&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;'><!ENTITY w '&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;'>"
        "<!ENTITY v '&w;&w;&w;&w;&w;&w;&w;&w;&w;&w;'>]><a>&v;&v;&v;&v;</a>",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(XmlDocument::parse(QString::fromUtf8(text)));
        EXPECT_FALSE(XmlDocument::parseNodeTree(QString::fromUtf8(text)));
    }
}

// The limits every reader keeps: what no club file or feed needs and what would freeze the app
// or exhaust its memory is no document; everything else of real documents still reads.
struct LimitCase {
    const char* label;
    QString text;
    bool reads;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }
};

QString nested(int depth, const QString& inner = {}) {
    return QString("<a>").repeated(depth) + inner + QString("</a>").repeated(depth);
}

class XmlLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(XmlLimits, RefuseOnlyWhatNoDocumentNeeds) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(XmlDocument::parse(c.text).has_value(), c.reads);
    EXPECT_EQ(XmlDocument::parseNodeTree(c.text).has_value(), c.reads);
    EXPECT_EQ(platform::withinXmlLimits(c.text), c.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlLimits,
    ::testing::Values(
        // Twenty thousand levels took seconds to build as a tree; it is refused before any is built.
        LimitCase{"TwentyThousandLevels", nested(20000), false},
        LimitCase{"DepthAtTheLimit", nested(platform::kMaxXmlDepth, "x"), true},
        LimitCase{"EmptyElementAtTheLimit", nested(platform::kMaxXmlDepth - 1, "<b/>"), true},
        LimitCase{"OneLevelTooDeep", nested(platform::kMaxXmlDepth + 1), false},
        LimitCase{"EmptyElementOneLevelTooDeep", nested(platform::kMaxXmlDepth, "<b/>"), false},
        LimitCase{"SiblingsDoNotAddUp", "<r>" + QString("<a><b/></a>").repeated(1000) + "</r>", true},
        // One 4,000-character entity used 100,000 times grew to gigabytes.
        LimitCase{"LargeEntityUsedOften",
                  "<!DOCTYPE t [<!ENTITY e \"" + QString(4000, 'x') + "\">]><t><Info><teamCity>"
                      + QString("&e;").repeated(100000) + "</teamCity></Info></t>",
                  false},
        LimitCase{"EntityAfterACommentInTheSubset",
                  "<!DOCTYPE t [<!-- ] > ' \" --><?pi ]>?><!ELEMENT t ANY><!ENTITY e 'x'>]><t>&e;</t>", false},
        LimitCase{"ParameterEntity", "<!DOCTYPE t [<!ENTITY % p 'x'>]><t/>", false},
        // What real documents hold.
        LimitCase{"ExternalDoctype",
                  "<?xml version=\"1.0\"?><!DOCTYPE rss PUBLIC \"-//Netscape Communications//DTD RSS "
                  "0.91//EN\" \"http://my.netscape.com/publish/formats/rss-0.91.dtd\"><rss><channel/></rss>",
                  true},
        LimitCase{"SubsetWithoutEntities", "<!DOCTYPE t [<!ELEMENT t ANY><!-- <!ENTITY no 'x'> -->]><t/>", true},
        LimitCase{"MarkupInsideValuesCommentsAndCdata",
                  "<t a=\"b> />\" b='\"/>'><!-- <c><c><c> --><![CDATA[<d><d>]]><?p <e>?>" + nested(250)
                      + "</t>",
                  true},
        LimitCase{"PredefinedAndCharacterReferences", "<t>&amp;&lt;&gt;&quot;&apos;&#233;&#x26BE;</t>", true}),
    cases::ByLabel{});

// The pass alone, over texts that end inside markup or hold openings it must tell apart: a
// text it lets through may still not be well-formed (the parse refuses that), but what it
// counts must not read past the text's end or take one opening for another.
struct PassCase {
    const char* label;
    QString text;
    bool within;
    friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.label; }
};

class XmlLimitsPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(XmlLimitsPass, EndsAndOpeningsAreToldApart) {
    EXPECT_EQ(platform::withinXmlLimits(GetParam().text), GetParam().within);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlLimitsPass,
    ::testing::Values(
        PassCase{"EmptyText", "", true},
        PassCase{"LoneOpening", "<", true},
        PassCase{"CommentOpeningAtTheEnd", "<t>" + nested(200) + "<!--", true},
        PassCase{"CommentCutShort", "<!-", true},
        PassCase{"UnclosedComment", "<!-- " + nested(300), true},
        PassCase{"UnclosedCdata", "<t><![CDATA[" + nested(300), true},
        PassCase{"CdataOpeningCutShort", "<t><![CDAT" + nested(300), false},
        PassCase{"UnclosedInstruction", "<?xml " + nested(300), true},
        PassCase{"EndTagAtTheEnd", "<t></", true},
        PassCase{"DoctypeCutShort", "<!DOCTYP" + nested(300), false},
        PassCase{"DoctypeAtTheEnd", "<!DOCTYPE", false},
        PassCase{"UnclosedDoctypeSubset", "<!DOCTYPE t [<!ELEMENT t ANY>", false},
        PassCase{"EntityOpeningOutsideTheSubset", "<!ENTITY e 'x'>" + nested(256), false},
        PassCase{"UnclosedAttributeValue", "<t a=\"" + nested(300), true},
        PassCase{"StartTagAtTheEnd", "<t a='1'", true},
        PassCase{"LongTextBeforeDeepMarkup", "<t>" + QString(100, 'x') + nested(256) + "</t>", false},
        PassCase{"LongValueHoldingAnEnd", "<t a=\"" + QString(40, 'y') + ">\">" + nested(256) + "</t>", false},
        PassCase{"EmptyElementsDoNotCount", QString("<b/>").repeated(300), true},
        PassCase{"EndTagsWithoutStarts", QString("</a>").repeated(300) + nested(256), true}),
    cases::ByLabel{});

TEST(Xml, NavigationByNameAttributeAndText) {
    const auto doc = XmlDocument::parse(
        "<news><Info><team link='http://h/assets/mlb/NYM13.xml'/><version>14.5.0</version>"
        "<version>second</version></Info></news>");
    ASSERT_TRUE(doc);
    const XmlNode info = doc->root().child("Info");
    EXPECT_EQ(info.child("team").attribute("link"), "http://h/assets/mlb/NYM13.xml");
    EXPECT_TRUE(info.child("team").hasAttribute("link"));
    EXPECT_EQ(info.child("version").text(), "14.5.0"); // the first of two
    EXPECT_EQ(info.children("version").size(), 2);
    EXPECT_EQ(info.children().size(), 3);
    // Missing things are null or empty, never an error.
    EXPECT_TRUE(info.child("nothing").isNull());
    EXPECT_EQ(info.child("nothing").child("deeper").attribute("x"), "");
    EXPECT_EQ(info.child("team").attribute("missing"), "");
    EXPECT_FALSE(info.child("team").hasAttribute("missing"));
    EXPECT_EQ(XmlNode().text(), "");
    EXPECT_EQ(doc->root().child("Info").parent().name(), "news");
}

TEST(Xml, NamespacesAreMatchedByUriAndNamesAsWritten) {
    // The same weather elements under two prefixes: only the URI decides.
    const QString uri = "http://weather.example/ns/rss/1.0";
    for (const QString prefix : {"yweather", "w"}) {
        SCOPED_TRACE(prefix.toStdString());
        const auto doc = XmlDocument::parse(QString(
            "<rss xmlns:%1='%2'><channel><item><title>Now</title><%1:condition code='32' temp='71'/>"
            "<%1:forecast day='Sat' %1:extra='e'/><%1:forecast day='Sun'/></item></channel></rss>")
            .arg(prefix, uri));
        ASSERT_TRUE(doc);
        const XmlNode item = doc->root().child("channel").child("item");
        const XmlNode condition = item.childNS(uri, "condition");
        EXPECT_EQ(condition.attribute("code"), "32");
        EXPECT_EQ(condition.localName(), "condition");
        EXPECT_EQ(condition.namespaceUri(), uri);
        EXPECT_EQ(condition.name(), prefix + ":condition");
        EXPECT_EQ(item.childrenNS(uri, "forecast").size(), 2);
        EXPECT_EQ(item.childNS(uri, "forecast").attributeNS(uri, "extra"), "e");
        EXPECT_EQ(item.childNS(uri, "forecast").attribute(prefix + ":extra"), "e");
        // A name in no namespace is not found in another one, nor the other way round.
        EXPECT_TRUE(item.childNS("", "condition").isNull());
        EXPECT_TRUE(item.childNS(uri, "title").isNull());
        EXPECT_EQ(item.childNS("", "title").text(), "Now");
        // By name, the prefix is part of the name.
        EXPECT_TRUE(item.child("condition").isNull());
        EXPECT_FALSE(item.child(prefix + ":condition").isNull());
    }
}

TEST(Xml, NodeTreeFormDropsCommentsInstructionsAndBlankText) {
    const QString messy =
        "<?xml version='1.0' encoding='utf-8'?>\n<!-- made by hand -->\n<?style x?>\n"
        "<rss>\n  <channel>\n    <!-- a comment -->\n    <item>\n      <title><!--c-->A</title>\n"
        "      <description><![CDATA[<b>bold</b>]]></description>\n      <?pi?>\n"
        "      <empty/>\n    </item>\n\n  </channel>\n</rss>\n";
    const QString clean = "<rss><channel><item><title>A</title><description><![CDATA[<b>bold</b>]]>"
                          "</description><empty/></item></channel></rss>";
    const auto tree = XmlDocument::parseNodeTree(messy);
    const auto cleanTree = XmlDocument::parseNodeTree(clean);
    ASSERT_TRUE(tree && cleanTree);
    EXPECT_EQ(tree->dom().toString(-1), cleanTree->dom().toString(-1));

    // The document's first child is its root, and children count without the dropped nodes.
    EXPECT_TRUE(tree->firstChild().isElement());
    EXPECT_EQ(tree->firstChild().name(), "rss");
    const XmlNode channel = tree->root().firstChild();
    EXPECT_EQ(channel.name(), "channel");
    EXPECT_EQ(channel.childNodes().size(), 1);
    const XmlNode item = channel.firstChild();
    EXPECT_EQ(item.childNodes().size(), 3);
    EXPECT_EQ(item.child("title").firstChild().value(), "A");
    EXPECT_TRUE(item.child("description").firstChild().isText());
    EXPECT_EQ(item.child("description").firstChild().value(), "<b>bold</b>");
    EXPECT_TRUE(item.child("empty").firstChild().isNull());

    // The plain form keeps comments and instructions as nodes.
    const auto plain = XmlDocument::parse(messy);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->firstChild().isElement());
    EXPECT_FALSE(plain->root().child("channel").firstChild().isElement());
    EXPECT_EQ(plain->root().child("channel").child("item").child("title").text(), "A");
}

TEST(Json, ObjectsAndArraysParseAnythingElseGivesNothing) {
    const auto doc = platform::parseJson(QString::fromUtf8(R"({"standing":[{"team":"NYM","won":90}]})"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->object()["standing"].toArray()[0].toObject()["won"].toInt(), 90);
    EXPECT_TRUE(platform::parseJson(QByteArray("[1,2]")));
    for (const char* bad : {"", "{", "{\"a\":}", "<xml/>", "[1,2]]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(platform::parseJson(QByteArray(bad)));
    }
}

} // namespace
