// The text subset of HTML that a news row shows: references kept only when whole, tags kept,
// mapped or dropped by name, everything else made text.
#include "platform/Html.h"
#include "tests/common/Cases.h"

#include <gtest/gtest.h>

namespace {

// Feeds small pieces of HTML to platform::textSubsetHtml() and compares the whole result with the
// expected markup. Each case is a label, an input and an output, and a single parameterised test
// runs them all, so a new rule needs just a new row in the table.
struct HtmlCase {
    const char* label;
    // A QString, so that an input can hold a null character: the case for it passes the length 3
    // explicitly, since a plain C string would end after the "a".
    QString in;
    const char* out;
    friend void PrintTo(const HtmlCase& c, std::ostream* os) { *os << c.label; }
};

class TextSubsetHtml : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(TextSubsetHtml, GivesTheRowsMarkup) {
    const HtmlCase& c = GetParam();
    // Compares exact text, so spacing, letter case and attribute order in the output count too.
    EXPECT_EQ(platform::textSubsetHtml(c.in).toStdString(), c.out);
}

// Some rows turn on what is absent. "a<b" has no closing bracket, so its "<" becomes "&lt;".
// "<svg>never" is not closed, so the rest of the input is dropped with it, while "<style/>" closes
// itself and the "kept" after it stays. "<b1>" is not "<b>" with something behind it: the name is
// read whole, is unknown, and just its text "d" is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSubsetHtml,
    ::testing::Values(
        HtmlCase{"WholeReferencesStand", "&amp; &lt; &#233; &#x26BE; &#X1f;", "&amp; &lt; &#233; &#x26BE; &#X1f;"},
        // Seven decimal and six hexadecimal digits at most; a name of 2 to 32 characters.
        HtmlCase{"ReferencesAtTheirLimits", "&a; &ab; &#; &#x; &#12345678; &#1234567; &#x1234567; &#x123456;",
                 "&amp;a; &ab; &amp;#; &amp;#x; &amp;#12345678; &#1234567; &amp;#x1234567; &#x123456;"},
        HtmlCase{"NamesAtTheirLimit", "&abcdefghijklmnopqrstuvwxyz012345; &abcdefghijklmnopqrstuvwxyz0123456;",
                 "&abcdefghijklmnopqrstuvwxyz012345; &amp;abcdefghijklmnopqrstuvwxyz0123456;"},
        HtmlCase{"UnendedReferencesAreText", "a & b &x1 &#1a; & &nbsp", "a &amp; b &amp;x1 &amp;#1a; &amp; &amp;nbsp"},
        HtmlCase{"TagsByNameInAnyCaseAndSpacing", "<b>bold</b> <STRONG>s</STRONG> < b>x</ b> <\t\ni>y</\ri>",
                 "<b>bold</b> <b>s</b> <b>x</b> <i>y</i>"},
        HtmlCase{"AngleBracketsThatOpenNoTag", "x > y < 1> <> </> <//b> a<b",
                 "x &gt; y &lt; 1&gt; &lt;&gt; &lt;/&gt; &lt;//b&gt; a&lt;b"},
        HtmlCase{"DeclarationsAndComments", "<!DOCTYPE html><?xml x?><!-- c -->t<!-- open", "t"},
        HtmlCase{"BlocksAndBreaks", "<p>one</p><DIV>two</div><br/><br>",
                 "<p style=\"margin-top:0;margin-bottom:0\">one</p><p style=\"margin-top:0;margin-bottom:0\">two</p>"
                 "<br><br>"},
        HtmlCase{"QuotedAngleBracketInATag", "<span class=\"a>b\">q</span>", "q"},
        HtmlCase{"HiddenElementsGoWhole",
                 "<script>var a = '<b>';</script>after <style/>kept <title>t</TITLE >x <svg>never",
                 "after kept x "},
        HtmlCase{"NameEndsAtANonAsciiSpace", QString::fromUtf8("<b\u00a0x>nb</b>"), "<b>nb</b>"},
        HtmlCase{"NullCharacterIsASpace", QString(QLatin1String("a\0b", 3)), "a b"},
        HtmlCase{"OtherTagsDropped", "<u>u</u><em>e</em><cite>c</cite><h1>h</h1><x:y>n</x:y><b1>d</b1>",
                 "<u>u</u><i>e</i><i>c</i><p style=\"margin-top:0;margin-bottom:0\">h</p>nd"}),
    cases::ByLabel{});

} // namespace
