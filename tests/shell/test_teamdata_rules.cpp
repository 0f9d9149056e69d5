// The reading rules shared by every reader of the stored documents.
#include "shell/TeamData.h"
#include "tests/common/Cases.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using shell::DayKind;
using shell::TeamData;

namespace {

// Parses a text that a case takes to be well formed. The check is an EXPECT because an ASSERT
// can't stand in a function that returns a value; on a failed parse the test is marked failed, its
// text is printed, and the caller goes on with an empty TeamData.
TeamData parsed(const QString& xml) {
    auto d = TeamData::parse(xml);
    EXPECT_TRUE(d.has_value()) << xml.toStdString();
    return d.value_or(TeamData{});
}

// A document whose Info holds `infoBody`.
TeamData withInfo(const QString& infoBody) {
    return parsed("<team><Info>" + infoBody + "</Info></team>");
}

// --- numbers and codes -----------------------------------------------------------------

struct NumberCase {
    // One spelling of an attribute with the number and code it must give. The label does double
    // duty: it names the case in the test list and PrintTo prints it when a check fails.
    const char* label;
    // A missing attribute and an empty one are separate cases, so the empty string can't stand for
    // "missing" here.
    std::optional<const char*> attribute; // nothing: the attribute is missing
    // No number means the text is there but can't be read as one. That differs from 0.0, which
    // missing, empty and blank attributes must give.
    std::optional<double> number;         // nothing: no number
    // Whether the number must come out as code 3. A readable number may still be no match: 3.5 and
    // 31 are numbers, yet neither equals 3.
    bool isCode3;
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.label; }
};

class NumberConversion : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberConversion, ReadsAttributeAndMatchesCodeOnlyWhenExactlyEqual) {
    const NumberCase& c = GetParam();
    // The leading blank parts the attribute from the element name, giving <type XPOSITION="03"/>;
    // without an attribute the element is a bare <type/>.
    const QString attr = c.attribute ? QStringLiteral(" XPOSITION=\"%1\"").arg(*c.attribute) : "";
    const TeamData d = parsed("<r><teamID><type" + attr + "/></teamID></r>");

    const auto n = d.number(u"teamID/type", u"XPOSITION");
    // An ASSERT, so that past this line both optionals are filled or both empty, and testing n
    // alone is enough before reading c.number.
    ASSERT_EQ(n.has_value(), c.number.has_value());
    if (n) {
        // Exact comparison of doubles holds here because the table's results, such as 0.5, 3.5 and
        // 31, have exact binary forms.
        EXPECT_EQ(*n, *c.number);
    }
    // An empty optional never equals 3, so a text with no number and a number with no code both
    // count as "not code 3" without a separate check.
    EXPECT_EQ(shell::toCode(n) == 3, c.isCode3);
}

// The table fixes the grammar: outer blanks, a sign, a leading dot and an exponent are accepted in
// decimals, so "0.3e1" is 3. Hex takes either case of the prefix, 0X1f being 31, but no sign.
// Anything left over after the number, as in "3px" or "3 3", voids the whole text instead of
// giving the part that could be read.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberConversion,
    ::testing::Values(
        NumberCase{"plain", "3", 3.0, true},
        NumberCase{"leadingZero", "03", 3.0, true},
        NumberCase{"fraction", "3.0", 3.0, true},
        NumberCase{"hex", "0x3", 3.0, true},
        NumberCase{"hexUpper", "0X1f", 31.0, false},
        NumberCase{"blanks", " 3 ", 3.0, true},
        NumberCase{"plusSign", "+3", 3.0, true},
        NumberCase{"exponent", "0.3e1", 3.0, true},
        NumberCase{"halfFraction", "3.5", 3.5, false},
        NumberCase{"negative", "-1", -1.0, false},
        NumberCase{"leadingDot", ".5", 0.5, false},
        NumberCase{"word", "three", std::nullopt, false},
        NumberCase{"trailingWord", "3px", std::nullopt, false},
        NumberCase{"innerBlank", "3 3", std::nullopt, false},
        NumberCase{"signedHex", "-0x3", std::nullopt, false},
        NumberCase{"bareHexPrefix", "0x", std::nullopt, false},
        NumberCase{"badHexDigit", "0x3g", std::nullopt, false},
        NumberCase{"bareExponent", "3e", std::nullopt, false},
        NumberCase{"infinityWord", "Infinity", std::nullopt, false},
        NumberCase{"empty", "", 0.0, false},
        NumberCase{"onlyBlanks", "   ", 0.0, false},
        NumberCase{"missing", std::nullopt, 0.0, false}),
    cases::ByLabel{});

// A plain TEST may share the name of the parameterised fixture: the table's cases are registered
// under "Table/NumberConversion", this one under "NumberConversion".
TEST(NumberConversion, HugeNumbersAreNoCodeAndBlack) {
    const auto huge = shell::toNumber(u"1e999");
    // Overflow is not a failed reading: 1e999 must give a filled optional holding infinity, which
    // the code and colour conversions then have to handle before any cast to an integer.
    ASSERT_TRUE(huge.has_value());
    EXPECT_TRUE(std::isinf(*huge));
    EXPECT_FALSE(shell::toCode(huge).has_value());
    EXPECT_EQ(shell::toColour(huge), 0u);
    // Underflow goes the other way, to a plain zero, and not to "no number".
    EXPECT_EQ(shell::toNumber(u"1e-999"), 0.0);
    // Any locale the app runs in reads the same decimal point.
    EXPECT_EQ(shell::toNumber(u"2.5"), 2.5);
}

TEST(NumberConversion, MissingElementOnTheWayIsZero) {
    const TeamData d = parsed("<r/>");
    EXPECT_EQ(d.number(u"teamID/type", u"XPOSITION"), 0.0);
    // A default-constructed TeamData, with no parse behind it, must answer reads like a document
    // that lacks the element.
    EXPECT_EQ(TeamData{}.number(u"mlb", u"YPOSITION"), 0.0);
}

// --- files with nothing in them ----------------------------------------------------------

TEST(EmptyFile, IsTheEmptyDocumentOnlyForTheReadersThatAskAndOnlyWhenNothingIsInIt) {
    // The expected answer of holdsNoElement for each text. A declaration, comments, processing
    // instructions and blanks leave it true; a tag, loose text or a DOCTYPE makes it false, even
    // where the text is no whole document.
    const struct {
        const char* text;
        bool noElement;
    } cases[] = {
        {"", true},
        {" \n\t\r\n", true},
        {"<?xml version=\"1.0\"?>", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n", true},
        {"<?xml version=\"1.0\"?><!-- nothing yet --><?app wait?>", true},
        {"<team/>", false},                   // a document
        {"<team><Info>", false},              // cut short after an element began
        {"not XML at all", false},            // text
        {"<?xml version=\"1.0\"?> text", false},
        {"<!DOCTYPE team>", false},
    };
    for (const auto& c : cases) {
        // The texts have no labels and some are nothing but blanks, so the trace quotes them to
        // show where they begin and end.
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_EQ(TeamData::holdsNoElement(c.text), c.noElement);
        const auto plain = TeamData::parse(c.text);
        // parse and parseOrEmpty must part ways just for texts without an element: the first gives
        // nothing, the second a document with no elements.
        const auto orEmpty = TeamData::parseOrEmpty(c.text);
        if (c.noElement) {
            EXPECT_FALSE(plain.has_value());
            // Has to stop the test on failure, since the reads below dereference the optional.
            ASSERT_TRUE(orEmpty.has_value());
            // Every value in its missing form.
            EXPECT_EQ(orEmpty->text(u"Info/version"), QString());
            EXPECT_EQ(orEmpty->colour(u"Info/bgColor"), 0u);
            EXPECT_EQ(orEmpty->attribute(u"Info/rateAND", u"link"), QString());
            // Zero and not an empty optional: a missing number selects row 0, while an empty
            // result is kept for numbers that match no row.
            EXPECT_EQ(orEmpty->teamNumber(), 0);
        } else {
            // For every other text the two must agree, so a file cut short, like "<team><Info>",
            // is refused by both and is not passed off as an empty one.
            EXPECT_EQ(orEmpty.has_value(), plain.has_value());
        }
    }
}

// --- colour texts ----------------------------------------------------------------------

struct ColourCase {
    const char* label;
    // The whole body of Info and not just the colour's text, so that a case can leave homeColor
    // out, repeat it, or put comments and child elements inside it.
    const char* infoBody;
    // Red, green and blue from the high byte to the low one, as in 0xFF0000 for red.
    quint32 rgb;
    friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.label; }
};

class ColourText : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourText, GivesLow24BitsOrBlack) {
    EXPECT_EQ(withInfo(GetParam().infoBody).colour(u"Info/homeColor"), GetParam().rgb);
}

// The value is cut toward zero, then its low 24 bits are kept. 16777471 is 2^24 + 255 and gives
// 0x0000FF; 4294967551 is 2^32 + 255 and gives the same, so the cut must not pass through a
// saturating 32-bit integer. -1.9 becomes -1, all bits set, hence white; rounding down would give
// -2 and 0xFFFFFE. Among repeated elements the first one with text counts, and of its content just
// the first text node directly inside it.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourText,
    ::testing::Values(
        ColourCase{"hexGreen", "<homeColor>0x00FF00</homeColor>", 0x00FF00},
        ColourCase{"decimalGreen", "<homeColor>65280</homeColor>", 0x00FF00},
        ColourCase{"blue", "<homeColor>255</homeColor>", 0x0000FF},
        ColourCase{"twoTo24IsBlack", "<homeColor>16777216</homeColor>", 0x000000},
        ColourCase{"highBitsDropped", "<homeColor>16777471</homeColor>", 0x0000FF},
        ColourCase{"minusOneIsWhite", "<homeColor>-1</homeColor>", 0xFFFFFF},
        ColourCase{"fractionCutTowardZero", "<homeColor>-1.9</homeColor>", 0xFFFFFF},
        ColourCase{"positiveFraction", "<homeColor>255.9</homeColor>", 0x0000FF},
        ColourCase{"beyond2to32", "<homeColor>4294967551</homeColor>", 0x0000FF},
        ColourCase{"blanksAround", "<homeColor>\n\t0xFF0000 </homeColor>", 0xFF0000},
        ColourCase{"webColour", "<homeColor>#FF0000</homeColor>", 0x000000},
        ColourCase{"colourName", "<homeColor>red</homeColor>", 0x000000},
        ColourCase{"emptyElement", "<homeColor></homeColor>", 0x000000},
        ColourCase{"missingElement", "<awayColor>255</awayColor>", 0x000000},
        ColourCase{"firstEmptySecondSet", "<homeColor/><homeColor>255</homeColor>", 0x0000FF},
        ColourCase{"firstOfTwoSet", "<homeColor>255</homeColor><homeColor>65280</homeColor>",
                   0x0000FF},
        ColourCase{"commentBeforeText", "<homeColor><!-- club blue -->255</homeColor>", 0x0000FF},
        ColourCase{"firstTextNodeOnly", "<homeColor>255<b/>0</homeColor>", 0x0000FF},
        ColourCase{"cdata", "<homeColor><![CDATA[0x00FF00]]></homeColor>", 0x00FF00},
        ColourCase{"textOnlyInChild", "<homeColor><b>255</b></homeColor>", 0x000000}),
    cases::ByLabel{});

// --- team numbers ----------------------------------------------------------------------

struct TeamNumberCase {
    const char* label;
    const char* infoBody;
    // Nothing when the attribute holds a value that fits no row; 0 when there is no value at all.
    std::optional<int> row;
    friend void PrintTo(const TeamNumberCase& c, std::ostream* os) { *os << c.label; }
};

class TeamNumber : public ::testing::TestWithParam<TeamNumberCase> {};

TEST_P(TeamNumber, SelectsAClubRowOnlyForAnExactNumber) {
    EXPECT_EQ(withInfo(GetParam().infoBody).teamNumber(), GetParam().row);
}

// Rows run from 0 to 30, so 30 is taken and 31 refused. Spellings of one number are equal, 0x13
// being 19, but 19.5 is neither cut nor rounded to a neighbouring club. A missing or empty number
// falls to row 0, whereas a word gives no row.
INSTANTIATE_TEST_SUITE_P(
    Table, TeamNumber,
    ::testing::Values(
        TeamNumberCase{"plain", "<teamID XPOSITION=\"19\"/>", 19},
        TeamNumberCase{"blanks", "<teamID XPOSITION=\" 19 \"/>", 19},
        TeamNumberCase{"leadingZero", "<teamID XPOSITION=\"019\"/>", 19},
        TeamNumberCase{"fraction", "<teamID XPOSITION=\"19.0\"/>", 19},
        TeamNumberCase{"hex", "<teamID XPOSITION=\"0x13\"/>", 19},
        TeamNumberCase{"last", "<teamID XPOSITION=\"30\"/>", 30},
        TeamNumberCase{"halfway", "<teamID XPOSITION=\"19.5\"/>", std::nullopt},
        TeamNumberCase{"beyondTable", "<teamID XPOSITION=\"31\"/>", std::nullopt},
        TeamNumberCase{"negative", "<teamID XPOSITION=\"-1\"/>", std::nullopt},
        TeamNumberCase{"word", "<teamID XPOSITION=\"Dove\"/>", std::nullopt},
        TeamNumberCase{"emptyAttribute", "<teamID XPOSITION=\"\"/>", 0},
        TeamNumberCase{"missingAttribute", "<teamID YPOSITION=\"19\"/>", 0},
        TeamNumberCase{"missingElement", "<teamCity>New York</teamCity>", 0}),
    cases::ByLabel{});

TEST(TeamNumber, TableFollowsTheFixedClubOrder) {
    const auto& t = shell::clubs();
    // The bound is inclusive: row 0 comes before the clubs, so the table has one row more than
    // kClubCount. Each number must equal its index; inserting or reordering rows would make stored
    // team numbers select another club.
    for (int i = 0; i <= shell::kClubCount; ++i)
        EXPECT_EQ(t[i].number, i);
    // Spot checks that pin names to rows. The loop above would still pass if two clubs swapped
    // their texts and kept their numbers.
    EXPECT_STREQ(t[0].abbreviation, "MLB");
    EXPECT_STREQ(t[1].abbreviation, "NYY");
    EXPECT_STREQ(t[3].abbreviation, "LAD");
    EXPECT_STREQ(t[19].abbreviation, "NYM");
    EXPECT_STREQ(t[19].name, "New York Dove");
    EXPECT_STREQ(t[30].abbreviation, "COL");
}

// --- element chains, texts and attributes ----------------------------------------------

const char* const kInfo =
    "<Info><teamCity>New York</teamCity><teamID XPOSITION=\"19\"/>"
    "<awayColor>255</awayColor><dayHome myclass=\"HomeDay\"/></Info>";

TEST(ElementChain, RootNameIsNeverRead) {
    for (const char* root : {"team", "data", "x"}) {
        // The two-argument arg fills both %1 tags and %2 in one pass, so the inserted body is not
        // itself searched for place markers.
        const TeamData d = parsed(QStringLiteral("<%1>%2</%1>").arg(root, kInfo));
        EXPECT_EQ(d.text(u"Info/teamCity"), "New York") << root;
        EXPECT_EQ(d.teamNumber(), 19) << root;
        EXPECT_EQ(d.colour(u"Info/awayColor"), 0x0000FFu) << root;
        EXPECT_EQ(d.attribute(u"Info/dayHome", u"myclass"), "HomeDay") << root;
    }
}

// Each of these documents holds the values, but not where the chain looks for them or not in
// no namespace: every value takes its missing form.
TEST(ElementChain, ElementsOffTheChainCountAsMissing) {
    // Held as a QString so that the + signs below join strings; two plain character pointers can't
    // be added.
    const QString info = kInfo;
    const QString documents[] = {
        "<team><wrapper>" + info + "</wrapper></team>",                      // one level down
        "<team xmlns=\"urn:dugby:team\">" + info + "</team>",                // default namespace
        "<t:team xmlns:t=\"urn:t\"><t:Info><t:teamCity>New York</t:teamCity></t:Info></t:team>",
        "<team><info><teamCity>New York</teamCity></info></team>",           // other case
        "<team><Info><teamcity>New York</teamcity><TeamID XPOSITION=\"19\"/></Info></team>",
    };
    for (const QString& xml : documents) {
        const TeamData d = parsed(xml);
        // The chain may break at either step. In most of the documents Info itself is not found;
        // in the last one Info is there, but its child is spelled teamcity, so the second half of
        // the condition holds.
        EXPECT_TRUE(d.element(u"Info").isNull() || d.element(u"Info/teamCity").isNull()) << xml.toStdString();
        EXPECT_EQ(d.text(u"Info/teamCity"), "") << xml.toStdString();
        EXPECT_EQ(d.teamNumber(), 0) << xml.toStdString();
        EXPECT_EQ(d.colour(u"Info/awayColor"), 0u) << xml.toStdString();
        EXPECT_EQ(d.attribute(u"Info/dayHome", u"myclass"), "") << xml.toStdString();
    }
}

TEST(ElementChain, NamespacedAttributeIsNotTheNumber) {
    // The p: prefix puts the attribute in the namespace urn:p. Its local name and value look
    // right, so a reader that matched on local names would return 19.
    const TeamData d = parsed("<r xmlns:p=\"urn:p\"><Info><teamID p:XPOSITION=\"19\"/></Info></r>");
    EXPECT_EQ(d.teamNumber(), 0);
}

TEST(ElementChain, FirstMatchInDocumentOrder) {
    // The first Info lacks teamCity; the chain still finds the one under the second.
    const TeamData d = parsed(
        "<r><Info><mascot>Dove</mascot></Info><Info><teamCity>Queens</teamCity></Info>"
        "<Info><teamCity>Elsewhere</teamCity></Info></r>");
    // A chain is matched as a whole: a search that settled on the first Info and looked no further
    // would return an empty text here. The third Info shows that the search ends at the first full
    // match.
    EXPECT_EQ(d.text(u"Info/teamCity"), "Queens");
    EXPECT_EQ(d.text(u"Info/mascot"), "Dove");
}

TEST(ElementChain, EveryMatchInDocumentOrderAndTextsBelowEach) {
    const TeamData d = parsed(
        "<rss><channel><item><title> a </title></item><item/></channel>"
        "<other><item><title>no</title></item></other><channel><item><title>c</title></item></channel></rss>");
    const QList<QDomElement> items = d.elements(u"channel/item");
    // The two items of the first channel, the empty one included, and the one in the last channel;
    // the item under "other" is off the chain. An ASSERT because the list is indexed below.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(TeamData::text(items[0], u"title"), "a");
    EXPECT_EQ(TeamData::text(items[1], u"title"), "");
    EXPECT_EQ(TeamData::text(items[2], u"title"), "c");
    // An empty chain reads the element it starts from. The item has no text of its own, so this is
    // the title's: text takes in what lies in child elements, unlike a colour, which the
    // textOnlyInChild case expects to be black.
    EXPECT_EQ(TeamData::text(items[2], u""), "c");
    // Starting from a null element has to give a null element back, so lookups can be chained
    // without a check between them.
    EXPECT_TRUE(TeamData::element(QDomElement(), u"title").isNull());
    EXPECT_TRUE(d.elements(u"channel/nothing").isEmpty());
}

TEST(ElementChain, NamesSharedAcrossParentsAndInterleavedSiblingsKeepTheirOwnMatches) {
    // Siblings of one name apart from each other, the same names under other parents and at other
    // depths, and elements in a namespace between them.
    const TeamData d = parsed(
        "<r xmlns:n=\"urn:n\"><m><d>1</d><x>a</x><d>2</d><n:d>no</n:d><x>b</x><d>3</d></m>"
        "<x><d>x1</d></x><m><d>4</d><m><d>deep</d></m></m><d>top</d><n:m><d>no</d></n:m></r>");
    struct Case {
        const char16_t* chain;
        // The texts of all matches in document order; an empty list stands for a chain without a
        // match.
        std::vector<QString> texts;
    };
    // "m/d" collects 1, 2 and 3 from the first m and 4 from the second, though x elements lie
    // between them. It leaves out "deep", which sits one m lower and belongs to "m/m/d", and the d
    // elements whose own name or parent's name has the n: prefix.
    const Case cases[] = {
        {u"m/d", {"1", "2", "3", "4"}}, {u"m/x", {"a", "b"}},  {u"x/d", {"x1"}}, {u"d", {"top"}},
        {u"m/m/d", {"deep"}},           {u"m/m/m/d", {}},      {u"x", {"x1"}},   {u"d/d", {}},
        {u"/m//x/", {"a", "b"}}, // empty steps are passed over
    };
    for (const Case& c : cases) {
        const QStringView chain(c.chain);
        std::vector<QString> texts;
        for (const QDomElement& e : d.elements(chain))
            texts.push_back(TeamData::text(e, u""));
        EXPECT_EQ(texts, c.texts) << chain.toString().toStdString();
        // count, elements and text must agree on the same chain, whichever way each finds its
        // matches. The cast avoids comparing a signed count with an unsigned size.
        EXPECT_EQ(d.count(chain), int(c.texts.size())) << chain.toString().toStdString();
        EXPECT_EQ(d.text(chain), c.texts.empty() ? QString() : c.texts.front()) << chain.toString().toStdString();
    }
}

TEST(ElementText, ReferencesResolvedOuterSpaceDroppedInnerBreaksKept) {
    const TeamData d = parsed(
        "<r><march><headerData>"
        "<notes>\n   Opening &amp; home &lt;stand&gt; caf&#233;\nsecond line  \t</notes>"
        "<month>   </month><year><![CDATA[ 2013 ]]></year>"
        "</headerData></march></r>");
    // &#233; is U+00E9, the same letter as in the expected string. The line break and blanks at
    // the ends go, but the break before "second line" stays.
    EXPECT_EQ(d.text(u"march/headerData/notes"),
              QString::fromUtf8("Opening & home <stand> caf\u00e9\nsecond line"));
    EXPECT_EQ(d.text(u"march/headerData/month"), "");
    // CDATA gets no exemption from trimming: " 2013 " loses its blanks like ordinary text.
    EXPECT_EQ(d.text(u"march/headerData/year"), "2013");
    EXPECT_EQ(d.text(u"april/headerData/month"), "");
}

TEST(ElementText, AttributesExactlyAsWritten) {
    const TeamData d = withInfo(
        "<homeAddressAND link=\"http://maps.example/?q=Queens&amp;z=12\"/>"
        "<dayAway myclass=\" AwayDay\"/><rateAND/>");
    EXPECT_EQ(d.attribute(u"Info/homeAddressAND", u"link"), "http://maps.example/?q=Queens&z=12");
    // The leading blank stays, in contrast to element text, so code comparing such a value has to
    // allow for it.
    EXPECT_EQ(d.attribute(u"Info/dayAway", u"myclass"), " AwayDay");
    // The element exists without the attribute here, and on the next line the element is missing
    // too; the caller sees the same empty string for both.
    EXPECT_EQ(d.attribute(u"Info/rateAND", u"link"), "");
    EXPECT_EQ(d.attribute(u"Info/springAddressAND", u"link"), "");
}

// --- parsing ---------------------------------------------------------------------------

TEST(Parse, BytesAreUtf8WhateverTheDeclarationSays) {
    // The bytes c3 a9 are one letter in UTF-8 but would be two characters if the declared
    // ISO-8859-1 were followed. The literal is split before "al" because a hex escape runs on
    // through every hex digit, and the "a" would be swallowed into \xa9.
    const QByteArray bytes =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><Info><teamCity>Montr\xc3\xa9"
        "al</teamCity></Info></r>";
    const auto d = TeamData::parseBytes(bytes);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->text(u"Info/teamCity"), QString::fromUtf8("Montr\u00e9al"));

    // A leading byte order mark must be skipped and not taken for text before the root, which
    // would make the document malformed.
    const auto withBom = TeamData::parseBytes("\xef\xbb\xbf<r><Info><mascot>Dove</mascot></Info></r>");
    ASSERT_TRUE(withBom.has_value());
    EXPECT_EQ(withBom->text(u"Info/mascot"), "Dove");
}

TEST(Parse, MalformedOrHostileDocumentsGiveNothing) {
    // Nested entities that grow tenfold at each level: a1 is ten times "laugh", a2 a hundred
    // times, and a9 10^9 times, about five billion characters from a text of a few hundred bytes
    // per level at most.
    QString laughs = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a0 \"laugh\">";
    for (int i = 1; i <= 9; ++i) {
        laughs += QStringLiteral("<!ENTITY a%1 \"").arg(i);
        for (int k = 0; k < 10; ++k)
            laughs += QStringLiteral("&a%1;").arg(i - 1);
        laughs += "\">";
    }
    laughs += "]><r><Info><teamCity>&a9;</teamCity></Info></r>";

    const QString bad[] = {
        "",
        "   ",
        "not xml at all",
        "<r><Info><teamCity>New York</teamCity></Info>", // cut short
        "<r><Info></r></Info>",
        "<r>&undeclared;</r>",
        laughs,
    };
    QElapsedTimer timer;
    timer.start();
    for (const QString& text : bad)
        EXPECT_FALSE(TeamData::parse(text).has_value()) << text.left(60).toStdString();
    // One limit for all the texts together. A parser that expanded a9 before refusing it would run
    // past the two seconds or out of memory.
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(Parse, EachTextReadsAsItself) {
    // Readers of the same stored file may share one parse; readers of another text never.
    const QString a = "<r><Info><teamCity>Queens</teamCity></Info></r>";
    // Differs from the first text in the city alone, so a parse shared on anything less than the
    // full text could hand out the wrong document.
    const QString b = "<r><Info><teamCity>Bronx</teamCity></Info></r>";
    EXPECT_EQ(parsed(a).text(u"Info/teamCity"), "Queens");
    EXPECT_EQ(parsed(a).text(u"Info/teamCity"), "Queens");
    EXPECT_EQ(parsed(b).text(u"Info/teamCity"), "Bronx");
    // One character short, the closing ">" of the root. It is asked right after the whole text was
    // parsed, so a kept document must not answer for a mere prefix of its text.
    EXPECT_FALSE(TeamData::parse(b.left(b.size() - 1)).has_value());
    // Asked once more after another text and a failed parse, neither of which may disturb what
    // this text gives.
    EXPECT_EQ(parsed(a).text(u"Info/teamCity"), "Queens");
}

// Values once read are remembered with their document. Reading them again, in another order,
// through a copy, or between another document's reads of the same chains gives each document
// the values a first read of it gives.
TEST(Parse, ValuesReadAgainAreTheFirstReadsOfTheirOwnDocument) {
    const QString a = "<r><Info><teamID XPOSITION=\"19\" YPOSITION=\"4\"/><homeColor>0x102030</homeColor>"
                      "<homeColor>0x0000FF</homeColor><teamCity> Queens </teamCity></Info>"
                      "<april><sun1><type XPOSITION=\"1\"/></sun1></april></r>";
    QString b = a;
    // The replacements run in place, one after another. Team 19 becomes 7, the first colour 255,
    // the city Bronx and the day code 2, while YPOSITION and the second homeColor stay alike in
    // both documents.
    b.replace("19", "7").replace("0x102030", "255").replace("Queens", "Bronx").replace("\"1\"/>", "\"2\"/>");
    struct Read {
        const char* what;
        // Every value is turned into a QString, so one loop can compare them all. The lambdas
        // capture nothing, which is what lets them convert to plain function pointers.
        QString (*read)(const TeamData&);
    };
    // Some entries read the same element in two ways, such as homeColor as text and as a colour,
    // or two attributes of teamID. A value remembered by chain alone, without its kind or
    // attribute name, would come back for the wrong read.
    const Read reads[] = {
        {"text", [](const TeamData& d) { return d.text(u"Info/teamCity"); }},
        {"text of a colour", [](const TeamData& d) { return d.text(u"Info/homeColor"); }},
        {"colour", [](const TeamData& d) { return QString::number(d.colour(u"Info/homeColor")); }},
        {"colour of a text", [](const TeamData& d) { return QString::number(d.colour(u"Info/teamCity")); }},
        {"XPOSITION", [](const TeamData& d) { return d.attribute(u"Info/teamID", u"XPOSITION"); }},
        {"YPOSITION", [](const TeamData& d) { return d.attribute(u"Info/teamID", u"YPOSITION"); }},
        {"team number", [](const TeamData& d) { return QString::number(d.teamNumber().value_or(-1)); }},
        {"day kind", [](const TeamData& d) { return QString::number(int(d.dayKind(u"april", u"sun1").value())); }},
        {"missing", [](const TeamData& d) { return d.text(u"Info/mascot") + d.attribute(u"Info/teamID", u"z"); }},
    };
    // Each first read from a parse of its own: a comment after the root makes each text another.
    auto first = [](const QString& xml, const Read& r, int i) {
        // The number in the comment changes the text but no value, so a parse shared between equal
        // texts can't bring along values remembered from an earlier entry.
        return r.read(parsed(xml + QStringLiteral("<!--%1-->").arg(i)));
    };
    const int n = int(std::size(reads));
    std::vector<QString> firstA, firstB;
    for (int i = 0; i < n; ++i) {
        firstA.push_back(first(a, reads[i], i));
        firstB.push_back(first(b, reads[i], i));
    }
    // Guards the baseline: if the first reads were all empty, the comparisons below would pass
    // without proving anything.
    ASSERT_EQ(firstA[0], "Queens");
    ASSERT_EQ(firstB[0], "Bronx");
    const TeamData da = parsed(a), db = parsed(b);
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < n; ++k) {
            // The middle round runs backwards, with nine entries from 8 down to 0, so that each
            // value is also read after a different neighbour than before.
            const int i = round == 1 ? n - 1 - k : k;
            EXPECT_EQ(reads[i].read(da), firstA[size_t(i)]) << reads[i].what << ", round " << round;
            // Read through a fresh copy each time and straight after the same read of the other
            // document, which would expose remembered values kept per chain instead of per
            // document.
            EXPECT_EQ(reads[i].read(TeamData(db)), firstB[size_t(i)]) << reads[i].what << ", round " << round;
        }
}

TEST(Parse, WellFormedButEmptyDocumentGivesMissingForms) {
    // Parses where an empty file does not: the root element alone makes it a document, and
    // everything below it then counts as missing.
    const TeamData d = parsed("<?xml version=\"1.0\"?><!-- nothing --><r/>");
    EXPECT_EQ(d.text(u"Info/teamCity"), "");
    EXPECT_EQ(d.teamNumber(), 0);
    EXPECT_EQ(d.colour(u"Info/bgColor"), 0u);
    EXPECT_EQ(d.dayKind(u"march", u"sun1"), DayKind::NoDay);
}

// --- day kinds -------------------------------------------------------------------------

struct DayKindCase {
    const char* label;
    const char* month;
    const char* cell;
    const char* cellBody; // the body of <month><cell>...</cell></month>; nullptr: no cell
    // Nothing when the code stands for no kind on that day; a missing code is DayKind::NoDay
    // instead, which is a filled optional.
    std::optional<DayKind> kind;
    friend void PrintTo(const DayKindCase& c, std::ostream* os) { *os << c.label; }
};

class DayKinds : public ::testing::TestWithParam<DayKindCase> {};

TEST_P(DayKinds, CodeGivesKind) {
    const DayKindCase& c = GetParam();
    QString xml = "<r>";
    // Without a cell the month is left out as well, so that case reads from a bare <r></r>.
    if (c.cellBody)
        xml += QStringLiteral("<%1><%2>%3</%2></%1>").arg(c.month, c.cell, c.cellBody);
    xml += "</r>";
    EXPECT_EQ(parsed(xml).dayKind(QString(c.month), QString(c.cell)), c.kind);
}

// Codes follow the number rules above: "03" and " 0x3 " are both 3, and 1.5 is no code. Code 4
// depends on the cell too: it is accepted for july mon3 and thu3, but gives nothing for fri3 of
// the same month or for mon3 in april. A new kind bound to certain days needs cases on both sides
// of its limits, as here.
INSTANTIATE_TEST_SUITE_P(
    Table, DayKinds,
    ::testing::Values(
        DayKindCase{"home", "april", "sat1", "<type XPOSITION=\"1\"/>", DayKind::HomeGame},
        DayKindCase{"homeAsFraction", "april", "sat1", "<type XPOSITION=\"1.0\"/>", DayKind::HomeGame},
        DayKindCase{"away", "may", "sun2", "<type XPOSITION=\"2\"/>", DayKind::AwayGame},
        DayKindCase{"offLeadingZero", "june", "mon4", "<type XPOSITION=\"03\"/>", DayKind::OffDay},
        DayKindCase{"offHex", "june", "mon4", "<type XPOSITION=\" 0x3 \"/>", DayKind::OffDay},
        DayKindCase{"noDay", "march", "sun1", "<type XPOSITION=\"0\"/>", DayKind::NoDay},
        DayKindCase{"emptyAttribute", "march", "sun1", "<type XPOSITION=\"\"/>", DayKind::NoDay},
        DayKindCase{"noAttribute", "march", "sun1", "<type/>", DayKind::NoDay},
        DayKindCase{"noType", "march", "sun1", "<home><date>1</date></home>", DayKind::NoDay},
        DayKindCase{"noCell", "march", "sun1", nullptr, DayKind::NoDay},
        DayKindCase{"allStarMon3", "july", "mon3", "<type XPOSITION=\"4\"/>", DayKind::AllStarBreak},
        DayKindCase{"allStarThu3", "july", "thu3", "<type XPOSITION=\"4\"/>", DayKind::AllStarBreak},
        DayKindCase{"allStarFri3", "july", "fri3", "<type XPOSITION=\"4\"/>", std::nullopt},
        DayKindCase{"allStarApril", "april", "mon3", "<type XPOSITION=\"4\"/>", std::nullopt},
        DayKindCase{"halfway", "april", "sat1", "<type XPOSITION=\"1.5\"/>", std::nullopt},
        DayKindCase{"negative", "april", "sat1", "<type XPOSITION=\"-1\"/>", std::nullopt},
        DayKindCase{"five", "april", "sat1", "<type XPOSITION=\"5\"/>", std::nullopt},
        DayKindCase{"word", "april", "sat1", "<type XPOSITION=\"home\"/>", std::nullopt}),
    cases::ByLabel{});

} // namespace
