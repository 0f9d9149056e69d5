// The weather feed's reading rules: which elements count (by namespace URI, never by prefix),
// values kept as text, the condition codes' icon groups and the weekday labels.
#include "weather_support.h"

#include "tests/common/Cases.h"
#include "weather/WeatherFeed.h"

#include <set>

using namespace weathertest;
using weather::readWeatherFeed;

// The default feed is overridden only where the spelling matters, so the other expected values
// come from the Feed struct's own defaults. Each value is compared as text: a reader that went
// through numbers would turn "029.92" into 29.92 and "10.0" into 10.
TEST(WeatherFeed, ReadsEveryValueAsTheDocumentWritesIt) {
    Feed f;
    // The blanks around 65 are the only part of these values that gets dropped; zeros in front and
    // behind must survive.
    f.atmosphere = R"(humidity=" 65 " visibility="10.0" pressure="029.92" rising="0")";
    f.condition = R"(text="Partly Cloudy" code="30" temp="-3")";
    const auto r = readWeatherFeed(f.bytes(), kNamespace);
    ASSERT_TRUE(r);
    // This is the item's title. The channel has one too, "Weather - Flushing, NY", which must not
    // be taken instead.
    EXPECT_EQ(r->title, "Conditions for Flushing, NY at 8:51 am EDT");
    EXPECT_EQ(r->city, "Flushing");
    EXPECT_EQ(r->humidity, "65");
    EXPECT_EQ(r->visibility, "10.0");
    EXPECT_EQ(r->pressure, "029.92");
    EXPECT_EQ(r->sunset, "8:28 pm");
    EXPECT_EQ(r->direction, "200");
    EXPECT_TRUE(r->hasCondition);
    EXPECT_EQ(r->temp, "-3");
    EXPECT_EQ(r->code, "30");
    EXPECT_EQ(r->forecastCount, 5);
    EXPECT_EQ(r->forecasts[4].high, "79");
    // The day is that of the first forecast, the one the weekday labels are counted from.
    EXPECT_EQ(r->day, "Sun");
}

TEST(WeatherFeed, TheNamespaceIsMatchedByItsUriWhateverThePrefix) {
    Feed other;
    other.prefix = "w";
    const auto r = readWeatherFeed(other.bytes(), kNamespace);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->hasCondition);
    EXPECT_EQ(r->forecastCount, 5);
    EXPECT_EQ(r->city, "Flushing");

    // The usual prefix bound to another URI names other elements.
    Feed stranger;
    // The prefix stays "yweather" here, so a reader that compared prefixes would still find all
    // five forecasts.
    stranger.uri = "http://weather.example/ns/rss/1.0";
    const auto s = readWeatherFeed(stranger.bytes(), kNamespace);
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->hasCondition);
    // A well-formed document without weather elements still gives a reading, with a count of 0 and
    // empty texts. Only text that fails to parse gives no reading at all.
    EXPECT_EQ(s->forecastCount, 0);
    EXPECT_EQ(s->city, "");
    EXPECT_EQ(s->title, "Conditions for Flushing, NY at 8:51 am EDT"); // title has no namespace
}

TEST(WeatherFeed, ReadingsKeptForATextAreThoseOfItsNamespace) {
    // The same texts again, under either namespace, in turns: each reading is that of its pair.
    Feed mine, stranger;
    stranger.uri = "http://weather.example/ns/rss/1.0";
    const QString other = stranger.uri;
    // The second round repeats the first one's inputs, so a reading kept from round 0 is what
    // would answer in round 1. If it were kept by text alone, s would come back with the 5
    // forecasts of r instead of 0.
    for (int round = 0; round < 2; ++round) {
        const auto r = readWeatherFeed(mine.bytes(), kNamespace);
        const auto s = readWeatherFeed(mine.bytes(), other);
        const auto t = readWeatherFeed(stranger.bytes(), other);
        ASSERT_TRUE(r && s && t);
        EXPECT_EQ(r->forecastCount, 5) << round;
        EXPECT_EQ(s->forecastCount, 0) << round;
        EXPECT_EQ(t->forecastCount, 5) << round;
        EXPECT_FALSE(readWeatherFeed(QByteArray("<rss><channel>"), kNamespace)) << round;
    }
}

TEST(WeatherFeed, ChannelItemAndTitleCountOnlyWithoutANamespace) {
    // The default xmlns puts rss, channel, item and title into a namespace of their own. The
    // y:condition has the right URI, but it sits in an item that does not count, so it is not
    // found either.
    const QByteArray inDefault = "<rss xmlns=\"http://example.org/rss\" xmlns:y=\"" + kNamespace.toUtf8()
                                 + "\"><channel><item><title>T</title><y:condition code=\"32\"/></item></channel></rss>";
    const auto r = readWeatherFeed(inDefault, kNamespace);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->hasCondition);
    EXPECT_EQ(r->title, "");
}

TEST(WeatherFeed, TextThatIsNotXmlGivesNothing) {
    // These are empty text, elements left open, plain words and mismatched tags.
    for (const char* text : {"", "<rss><channel>", "not xml at all", "<a></b>"})
        EXPECT_FALSE(readWeatherFeed(QByteArray(text), kNamespace)) << text;
}

namespace {

struct CodeCase {
    const char* label;
    const char* code;
    // Real groups run from 1 to 17, so 0 is free to stand for "no group" and matches value_or(0)
    // in the test.
    int group; // 0: none
    // GoogleTest finds this by argument-dependent lookup and prints the label in failures instead
    // of the struct's raw bytes.
    friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.label; }
};

// 47 is the last code of the unbroken run, 48 the first beyond it, and 3200 stands alone. Several
// refused texts would parse to 32 as numbers ("032", " 32", "+32", "0x20"), which is why the
// lookup has to compare text.
const CodeCase kCodes[] = {
    {"not_available", "3200", 13}, {"cloudy", "26", 17},  {"sunny", "32", 2},
    {"tornado_zero", "0", 4},      {"isolated_thundershowers", "47", 7},
    {"past_the_list", "48", 0},    {"empty", "", 0},      {"leading_zero", "032", 0},
    {"negative", "-1", 0},         {"leading_blank", " 32", 0}, {"trailing_blank", "32 ", 0},
    {"sign", "+32", 0},            {"fraction", "32.0", 0}, {"hexadecimal", "0x20", 0},
};

class IconGroups : public ::testing::TestWithParam<CodeCase> {};

} // namespace

TEST_P(IconGroups, ACodeMatchesOnlyItsExactDecimalText) {
    const auto group = weather::iconGroup(QString::fromLatin1(GetParam().code));
    EXPECT_EQ(group.value_or(0), GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(Codes, IconGroups, ::testing::ValuesIn(kCodes), cases::ByLabel());

TEST(IconGroupTable, EveryCodeFromZeroTo47AndThe3200HaveAGroupAndEveryGroupIsUsed) {
    std::set<int> used;
    for (int code = 0; code <= 47; ++code) {
        const auto g = weather::iconGroup(QString::number(code));
        ASSERT_TRUE(g) << code;
        used.insert(*g);
    }
    // If 3200 had no group, the 0 inserted here would become the smallest element and fail the
    // check on begin().
    used.insert(weather::iconGroup(u"3200").value_or(0));
    // Seventeen distinct whole numbers with 1 as the least and 17 as the greatest can only be 1 to
    // 17 without a gap.
    EXPECT_EQ(used.size(), 17u);
    EXPECT_EQ(*used.begin(), 1);
    EXPECT_EQ(*used.rbegin(), 17);
}

namespace {

struct DayCase {
    const char* label;
    const char* day;
    // An empty initializer leaves all four pointers null, so testing the first is enough to tell
    // the two kinds of case apart.
    std::array<const char*, 4> labels; // null: no labels
    friend void PrintTo(const DayCase& c, std::ostream* os) { *os << c.label; }
};

// The seven valid days cover the wrap at the week's end: "Fri" gives Saturday, Sunday, Monday,
// Tuesday. Only the exact three-letter form counts.
const DayCase kDays[] = {
    {"Sun", "Sun", {"Monday", "Tuesday", "Wednesday", "Thursday"}},
    {"Mon", "Mon", {"Tuesday", "Wednesday", "Thursday", "Friday"}},
    {"Tue", "Tue", {"Wednesday", "Thursday", "Friday", "Saturday"}},
    {"Wed", "Wed", {"Thursday", "Friday", "Saturday", "Sunday"}},
    {"Thu", "Thu", {"Friday", "Saturday", "Sunday", "Monday"}},
    {"Fri", "Fri", {"Saturday", "Sunday", "Monday", "Tuesday"}},
    {"Sat", "Sat", {"Sunday", "Monday", "Tuesday", "Wednesday"}},
    {"whole_name", "Saturday", {}}, {"lower_case", "sat", {}}, {"upper_case", "SAT", {}},
    {"leading_blank", " Sat", {}}, {"empty", "", {}},
};

class Weekdays : public ::testing::TestWithParam<DayCase> {};

} // namespace

TEST_P(Weekdays, ForecastOnesDayNamesTheFourDaysAfterIt) {
    const auto labels = weather::followingWeekdays(QString::fromLatin1(GetParam().day));
    // Return before the loop, since QLatin1String would otherwise be built from null labels.
    if (!GetParam().labels[0]) {
        EXPECT_FALSE(labels);
        return;
    }
    ASSERT_TRUE(labels);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ((*labels)[i], QLatin1String(GetParam().labels[i])) << i;
}

INSTANTIATE_TEST_SUITE_P(Days, Weekdays, ::testing::ValuesIn(kDays), cases::ByLabel());
