// The standings table: the feed's records fill the six divisions in document order up to the
// first record it cannot use, the date line keeps 25 units, numbers show in their shortest form,
// the club's light colour takes the date lines and cells whenever it arrives, and sportsData.xml
// gives the legend and the marks.
#include "feeds/standings/Classes.h"
#include "feeds/standings/StandingsFeed.h"
#include "feeds/standings/StandingsTable.h"
#include "platform/testing/FakeServices.h"
#include "stage/Runtime.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"
#include "tests/common/Cases.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <functional>

using feeds::MLBstandings_107;
using platform::Folder;
namespace st = feeds::standings;

namespace {

// A fixture that cannot be opened is reported as a failure, but the test continues with empty
// data.
QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(DUGBY_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Record n (from 1) of a feed, its values told apart by n, with keys the table does not read.
QJsonObject record(int n) {
    // The numbers are chosen so that a value in the wrong row or column is noticed: record 7 has
    // 107 won, 207 lost, .507 and 7.5 games back. The values mix strings, whole numbers and a
    // fraction, as the table has to turn each kind into text. The streak value X9 is a decoy,
    // since the cell is built from streak_type and streak_total.
    return QJsonObject{
        {"first_name", QStringLiteral("Club %1").arg(n)},
        {"last_name", QStringLiteral("Nines")},
        {"conference", QStringLiteral("AL")},
        {"division", QStringLiteral("W")},
        {"won", 100 + n},
        {"lost", 200 + n},
        {"win_percentage", QStringLiteral(".%1").arg(500 + n)},
        {"games_back", n + 0.5},
        {"last_ten", QStringLiteral("%1-%2").arg(n % 10).arg(10 - n % 10)},
        {"streak", QStringLiteral("X9")},
        {"streak_type", QStringLiteral("win")},
        {"streak_total", n},
    };
}

// The seven texts record n's row shows.
QStringList rowTexts(int n) {
    // Mirrors record() in the table's column order, so a change to one needs the same change in
    // the other. For n = 7 the texts are Club 7, 107, 207, .507, 7.5, 7-3 and W7.
    return {QStringLiteral("Club %1").arg(n),     QString::number(100 + n),
            QString::number(200 + n),             QStringLiteral(".%1").arg(500 + n),
            QStringLiteral("%1.5").arg(n),        QStringLiteral("%1-%2").arg(n % 10).arg(10 - n % 10),
            QStringLiteral("W%1").arg(n)};
}

using Tweak = std::function<void(QJsonObject& top, QJsonArray& records)>;

// Builds a feed document with the given number of records, numbered from 1. The tweak may change
// the top-level object and the record list before they are joined.
QByteArray feed(int records, const Tweak& tweak = {}) {
    QJsonObject top{{"standings_date", QStringLiteral("2026-06-14T09:00:00-04:00")}};
    QJsonArray list;
    for (int n = 1; n <= records; ++n)
        list.append(record(n));
    // An empty std::function throws when called, so a feed without a tweak skips the call.
    if (tweak)
        tweak(top, list);
    // The list goes in after the tweak has run, so a tweak changes the records through its second
    // argument; a standing key it put into top would be overwritten here. A test that wants
    // standing to be something other than an array has to build its own document.
    top.insert(QStringLiteral("standing"), list);
    return QJsonDocument(top).toJson();
}

// Replaces one key of record n (from 1); an undefined value removes it.
Tweak withKey(int n, const char* key, QJsonValue value) {
    // The values are captured by copy because the returned function runs after withKey() has
    // ended. The key is copied as a pointer, so it has to be a string literal or live as long as
    // the tweak.
    return [=](QJsonObject&, QJsonArray& records) {
        // toObject() returns a copy, so the changed record must be put back into the array with
        // replace(); without that step the edit would be lost.
        QJsonObject r = records.at(n - 1).toObject();
        if (value.isUndefined())
            r.remove(QLatin1String(key));
        else
            r.insert(QLatin1String(key), value);
        records.replace(n - 1, r);
    };
}

class StandingsTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.symbols().loadArt(QStringLiteral(":/art"));
        feeds::registerStandingsClasses(runtime.symbols());
    }

    // The feed and the legend document come from two different base addresses, so a table that
    // mixed them up would request the wrong URL.
    QString feedUrl() const { return fakes.settings->standingsService + QStringLiteral("/mlb/standings.json"); }
    QString legendUrl() const { return fakes.settings->contentServer + QStringLiteral("/assets/sportsData.xml"); }

    // A table built as its page builds it; its loads wait for deliver().
    std::shared_ptr<MLBstandings_107> build() {
        auto table = runtime.symbols().createAs<MLBstandings_107>(QStringLiteral("MLBstandings_107"));
        if (!table)
            throw std::runtime_error("no MLBstandings_107");
        // Records what the art shows in each field before a load completes. A later build()
        // overwrites the entries, so designed() describes the newest table.
        for (const QString& name : allFields())
            designed_.insert(name, field(*table, name).text());
        return table;
    }

    static QStringList allFields() {
        // A copy of the cell names, so that the names added below do not end up in the shared
        // list. Together they are 210 cells, 30 marks and the four date and legend fields.
        QStringList names = st::cellNames();
        names << st::markNames() << "current" << "current2" << "legend1" << "legend2";
        return names;
    }
    // Throws for a name the art does not have, which makes each use a check that the field exists.
    // The reference stays valid because the table holds the child, so the table must outlive it.
    static stage::TextField& field(const MLBstandings_107& table, const QString& name) {
        auto f = table.child<stage::TextField>(name);
        if (!f)
            throw std::runtime_error("no field " + name.toStdString());
        return *f;
    }
    QString designed(const QString& name) const { return designed_.value(name); }

    // The table with the feed delivered.
    std::shared_ptr<MLBstandings_107> filled(const QByteArray& body) {
        // The answer has to be registered before deliver() completes the request that build()
        // starts.
        fakes.http->answer(feedUrl(), body);
        auto table = build();
        fakes.deliver();
        return table;
    }

    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
    QHash<QString, QString> designed_;
};

// --- set-up -----------------------------------------------------------------------------------

TEST_F(StandingsTableTest, SetUpStartsItsThreeLoadsAndTheArtHoldsEveryField) {
    auto table = build();
    ASSERT_EQ(fakes.storage->reads().size(), 1u);
    EXPECT_TRUE(fakes.storage->reads()[0].toString().endsWith(QStringLiteral("data/currentMLB.xml")));
    // The feed is requested first and the legend document second. The colour test answers the two
    // by their position and depends on this order.
    EXPECT_EQ(fakes.http->requestedUrls(), (QStringList{feedUrl(), legendUrl()}));
    for (const auto& r : fakes.http->requests())
        EXPECT_TRUE(r.asText);
    EXPECT_EQ(allFields().size(), 244);
    // removeDuplicates() returns how many names it removed, so 0 means that no name occurs twice.
    // Two cells sharing a name would overwrite each other.
    EXPECT_EQ(allFields().removeDuplicates(), 0);
    // Every field the code fills exists (field() throws otherwise); none of the loads has
    // completed, so every field still shows its designed text.
    for (const QString& name : allFields())
        EXPECT_EQ(field(*table, name).text(), designed(name)) << name.toStdString();
}

// --- records into rows ------------------------------------------------------------------------

TEST_F(StandingsTableTest, RecordsFillTheDivisionsInDocumentOrderAndAThirtyFirstChangesNothing) {
    auto table = filled(feed(31, [](QJsonObject&, QJsonArray& records) {
        // A 31st record that would show if anything read it.
        QJsonObject extra = record(31);
        extra.insert(QStringLiteral("first_name"), QStringLiteral("Thirty-first"));
        records.replace(30, extra);
    }));
    // The order matches rowTexts(), so column c is compared with want[c].
    const char* columns[] = {"Team", "W", "L", "pct", "GB", "L10_", "Str"};
    struct Row {
        int record;
        const char* division;
        int row;
    };
    // Each division takes five records in turn. Record 23 is at index 22; 22 / 5 = 4 gives the
    // fifth division, ALc, and 22 % 5 = 2 gives its third row. The samples include first and last
    // rows, where a shift by one would show.
    for (const Row& r : {Row{1, "NLe", 1}, Row{5, "NLe", 5}, Row{6, "NLc", 1}, Row{15, "NLw", 5},
                         Row{16, "ALe", 1}, Row{23, "ALc", 3}, Row{30, "ALw", 5}}) {
        const QStringList want = rowTexts(r.record);
        for (int c = 0; c < 7; ++c) {
            const QString name = QLatin1String(r.division) + QLatin1String(columns[c]) + QString::number(r.row);
            EXPECT_EQ(field(*table, name).text(), want[c]) << name.toStdString();
        }
    }
    for (const QString& name : allFields())
        EXPECT_NE(field(*table, name).text(), QStringLiteral("Thirty-first")) << name.toStdString();
    EXPECT_EQ(field(*table, "current").text(), QStringLiteral("Current as of, 2026-06-14"));
}

// Where the filling stops: every case sets the date line and a leading run of the cells, in the
// table's order, and leaves the rest as designed.
struct StopCase {
    const char* label;
    QByteArray body;
    int cellsSet; // counted in cellNames() order
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.label; }
};

class FillStops : public StandingsTableTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FillStops, SetsTheCellsBeforeTheStopAndNothingAfter) {
    const StopCase& c = GetParam();
    auto table = filled(c.body);
    // The date line is written before the records are looked at, so it is set even in the cases
    // where no cell is.
    EXPECT_EQ(field(*table, "current").text(), QStringLiteral("Current as of, 2026-06-14"));
    EXPECT_EQ(field(*table, "current2").text(), QStringLiteral("Current as of, 2026-06-14"));
    const QStringList& cells = st::cellNames();
    for (int i = 0; i < cells.size(); ++i) {
        const QString got = field(*table, cells[i]).text();
        // Cell i belongs to record i / 7 + 1 and column i % 7. Cell 59, for example, is record 9,
        // column 3, the pct cell. From the stop onwards the designed text must remain, which also
        // shows that a later good record is not used to carry on.
        if (i < c.cellsSet)
            EXPECT_EQ(got, rowTexts(i / 7 + 1)[i % 7]) << cells[i].toStdString();
        else
            EXPECT_EQ(got, designed(cells[i])) << cells[i].toStdString();
    }
}

// A count is seven for each complete record plus the cells written before the unusable value. The
// ninth record without games_back gives 8 * 7 + 4 = 60, a fourth with a null last_ten gives 3 * 7
// + 5 = 26, and a twentieth that is null gives 19 * 7 = 133. A null or absent value ends the whole
// filling and not just its row, and for streak_type a number does so too.
INSTANTIATE_TEST_SUITE_P(
    StandingsTable, FillStops,
    ::testing::Values(
        StopCase{"thirty records", feed(30), 210},
        // NL East, NL Central and the first two rows of NL West.
        StopCase{"twelve records", feed(12), 84},
        StopCase{"no records", feed(0), 0},
        // Rows 1 to 3 of NL East and the fourth row's Team cell.
        StopCase{"fourth record without won", feed(30, withKey(4, "won", QJsonValue::Undefined)), 22},
        StopCase{"fourth record with a null last_ten", feed(30, withKey(4, "last_ten", QJsonValue::Null)), 26},
        StopCase{"first record without first_name", feed(30, withKey(1, "first_name", QJsonValue::Undefined)), 0},
        StopCase{"ninth record without games_back", feed(30, withKey(9, "games_back", QJsonValue::Undefined)), 60},
        // The streak cell is the last of its row: the six before it are set.
        StopCase{"second record without streak_type", feed(30, withKey(2, "streak_type", QJsonValue::Undefined)), 13},
        StopCase{"second record with a null streak_type", feed(30, withKey(2, "streak_type", QJsonValue::Null)), 13},
        StopCase{"second record with a numeric streak_type", feed(30, withKey(2, "streak_type", 1)), 13},
        StopCase{"third record is no object",
                 feed(30, [](QJsonObject&, QJsonArray& r) { r.replace(2, QStringLiteral("Club 3")); }), 14},
        StopCase{"twentieth record is null",
                 feed(30, [](QJsonObject&, QJsonArray& r) { r.replace(19, QJsonValue::Null); }), 133},
        StopCase{"standing is no array", [] {
                     // The object under standing holds a perfectly usable record, so code that
                     // walked its values like an array would fill a row and miss the expected
                     // count of 0.
                     QJsonObject top{{"standings_date", "2026-06-14"}, {"standing", QJsonObject{{"1", record(1)}}}};
                     return QJsonDocument(top).toJson();
                 }(), 0},
        StopCase{"no standing", QByteArray(R"({"standings_date": "2026-06-14T00:00"})"), 0}),
    cases::ByLabel{});

TEST_F(StandingsTableTest, AFeedThatIsNotAJsonObjectSetsNothing) {
    // The first body is cut off after a complete date, yet not even the date line may change: the
    // document is parsed as a whole before a field is set. The second is valid JSON, but its top
    // level is an array.
    for (const QByteArray& body : {QByteArray("{\"standings_date\": \"2026-06-14\", \"standing\": ["),
                                   QByteArray("[{\"first_name\": \"Atlanta\"}]"), QByteArray(""),
                                   QByteArray("<standings/>")}) {
        auto table = filled(body);
        for (const QString& name : allFields())
            EXPECT_EQ(field(*table, name).text(), designed(name)) << body.constData() << name.toStdString();
    }
}

TEST_F(StandingsTableTest, ClubsShowWhereTheirPositionPutsThemWhateverTheyName) {
    // The first record says it is an AL West club: it still fills NL East's first row.
    auto table = filled(feed(30, withKey(1, "conference", QStringLiteral("AL"))));
    // record() marks its clubs as AL and W, yet the first lands in NL East. Record 26 opens the
    // sixth group of five and so takes the first ALw row; the conference and division keys play no
    // part.
    EXPECT_EQ(field(*table, "NLeTeam1").text(), QStringLiteral("Club 1"));
    EXPECT_EQ(field(*table, "ALwTeam1").text(), QStringLiteral("Club 26"));
}

// --- the date line ----------------------------------------------------------------------------

struct DateCase {
    const char* label;
    QJsonValue date; // undefined: no key
    QString line;
    friend void PrintTo(const DateCase& c, std::ostream* os) { *os << c.label; }
};

class DateLine : public StandingsTableTest, public ::testing::WithParamInterface<DateCase> {};

// The prefix "Current as of, " is 15 units long, so the limit of 25 leaves ten for the date.
TEST_P(DateLine, IsThePrefixAndAtMostTenUnitsOfTheDate) {
    const DateCase& c = GetParam();
    // Capturing c by reference is fine here because feed() calls the tweak before it returns.
    auto table = filled(feed(30, [&c](QJsonObject& top, QJsonArray&) {
        if (c.date.isUndefined())
            top.remove(QStringLiteral("standings_date"));
        else
            top.insert(QStringLiteral("standings_date"), c.date);
    }));
    EXPECT_EQ(field(*table, "current").text(), c.line);
    EXPECT_EQ(field(*table, "current2").text(), c.line);
    EXPECT_LE(c.line.size(), 25);
    // The cells go on being filled after any date line.
    EXPECT_EQ(field(*table, "ALwStr5").text(), QStringLiteral("W30"));
}

// A longer date loses everything after its tenth unit, which drops the time of day, while a
// shorter one stays whole. In the last case the pair takes units 10 and 11, so a plain cut at ten
// would keep half of it; the line ends after the 9 instead and is 24 units long.
INSTANTIATE_TEST_SUITE_P(
    StandingsTable, DateLine,
    ::testing::Values(
        DateCase{"twenty five units", QStringLiteral("2026-06-14T09:00:00-04:00"), QStringLiteral("Current as of, 2026-06-14")},
        DateCase{"six units", QStringLiteral("Jun 14"), QStringLiteral("Current as of, Jun 14")},
        DateCase{"ten units", QStringLiteral("2026-06-14"), QStringLiteral("Current as of, 2026-06-14")},
        DateCase{"empty", QStringLiteral(""), QStringLiteral("Current as of, ")},
        DateCase{"missing", QJsonValue(QJsonValue::Undefined), QStringLiteral("Current as of, ")},
        DateCase{"null", QJsonValue(QJsonValue::Null), QStringLiteral("Current as of, ")},
        DateCase{"a number", 20260614, QStringLiteral("Current as of, 20260614")},
        // Counted in 16-bit units, but a pair of surrogates is never cut in half.
        DateCase{"a pair of surrogates across the cut", QString::fromUtf8("123456789\xF0\x9F\x8F\x86"),
                 QStringLiteral("Current as of, 123456789")}),
    cases::ByLabel{});

// --- cell texts -------------------------------------------------------------------------------

struct StreakCase {
    const char* label;
    QJsonValue type;
    QJsonValue total; // undefined: no key
    QString cell;
    friend void PrintTo(const StreakCase& c, std::ostream* os) { *os << c.label; }
};

class StreakCell : public StandingsTableTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(StreakCell, IsTheTypesInitialInUpperCaseJoinedToTheCount) {
    const StreakCase& c = GetParam();
    auto table = filled(feed(30, [&c](QJsonObject& top, QJsonArray& records) {
        // withKey() returns a function, called here at once, so both changes are applied to the
        // first record of the same list.
        withKey(1, "streak_type", c.type)(top, records);
        withKey(1, "streak_total", c.total)(top, records);
    }));
    EXPECT_EQ(field(*table, "NLeStr1").text(), c.cell);
    EXPECT_EQ(field(*table, "NLeTeam2").text(), QStringLiteral("Club 2")); // and the filling goes on
}

// An empty type is still a string, so the cell shows the count alone and the filling goes on,
// whereas a null or absent type stops it. The count is more lenient: when it is null or absent,
// the initial stands alone. A count of 2.0 loses its fraction as other numbers do, and the
// accented case needs upper-casing beyond ASCII.
INSTANTIATE_TEST_SUITE_P(
    StandingsTable, StreakCell,
    ::testing::Values(StreakCase{"lower case win", QStringLiteral("win"), 3, QStringLiteral("W3")},
                      StreakCase{"upper case loss", QStringLiteral("LOSS"), 12, QStringLiteral("L12")},
                      StreakCase{"a count given as text", QStringLiteral("loss"), QStringLiteral("2"), QStringLiteral("L2")},
                      StreakCase{"a count of 2.0", QStringLiteral("win"), 2.0, QStringLiteral("W2")},
                      StreakCase{"empty type", QStringLiteral(""), 4, QStringLiteral("4")},
                      StreakCase{"no count", QStringLiteral("win"), QJsonValue(QJsonValue::Undefined), QStringLiteral("W")},
                      StreakCase{"null count", QStringLiteral("win"), QJsonValue(QJsonValue::Null), QStringLiteral("W")},
                      StreakCase{"accented initial", QString::fromUtf8("éx"), 1, QString::fromUtf8("É1")}),
    cases::ByLabel{});

// A value's text: a string unchanged, a number in its shortest decimal form.
struct NumberCase {
    const char* label;
    const char* json; // the value as the feed writes it
    const char* text;
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.label; }
};

class NumberForms : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberForms, ShowTheShortestDecimalThatReadsBackTheSame) {
    const NumberCase& c = GetParam();
    // QJsonDocument accepts only an object or an array at the top level, so the value is wrapped
    // in an array and taken out again. It passes through the real parser, which matters for forms
    // such as 97.0 and 1e2.
    const auto doc = QJsonDocument::fromJson(QByteArray("[") + c.json + "]");
    ASSERT_TRUE(doc.isArray()) << c.json;
    EXPECT_EQ(st::valueText(doc.array().at(0)), QString::fromUtf8(c.text));
}

// Exponents begin at 1e21 for large numbers and below 0.000001 for small ones, with a case on each
// side of both limits. Doubles near 12345678901234567 are two apart and cannot hold this odd
// number, so its last digit survives only if whole numbers do not pass through a double. Strings
// keep their spaces and markup.
INSTANTIATE_TEST_SUITE_P(
    StandingsTable, NumberForms,
    ::testing::Values(NumberCase{"whole number with a zero fraction", "97.0", "97"},
                      NumberCase{"trailing zero", "2.50", "2.5"}, NumberCase{"zero point zero", "0.0", "0"},
                      NumberCase{"negative zero", "-0.0", "0"}, NumberCase{"integer", "97", "97"},
                      NumberCase{"half", "0.5", "0.5"}, NumberCase{"negative", "-3.25", "-3.25"},
                      NumberCase{"a tenth", "0.1", "0.1"}, NumberCase{"exponent giving a whole number", "1e2", "100"},
                      NumberCase{"large but plain", "123456789012345680000", "123456789012345680000"},
                      NumberCase{"ten to the twenty first", "1e21", "1e+21"},
                      NumberCase{"small but plain", "0.000001", "0.000001"},
                      NumberCase{"small with an exponent", "1.5e-7", "1.5e-7"},
                      NumberCase{"a whole number past the exact doubles", "12345678901234567", "12345678901234567"},
                      NumberCase{"string unchanged", "\" 2.50 \"", " 2.50 "},
                      NumberCase{"string with markup", "\"<b>x</b>\"", "<b>x</b>"},
                      NumberCase{"true", "true", "true"}),
    cases::ByLabel{});

TEST(StandingsNumbers, EveryShortestDecimalReadsBackAsTheSameDouble) {
    // The values include 0.1 + 0.2, which needs 17 digits, the smallest and the largest positive
    // double, and numbers on both sides of the change to exponents.
    for (double v : {0.1 + 0.2, 1.0 / 3, 2.0 / 3 * 1e-5, 123.456, 9007199254740993.0, 5e-324, 1.7976931348623157e308,
                     -0.000123, 1e20, 1e-6, 1e-7}) {
        const QString s = st::shortestDecimal(v);
        bool ok = false;
        // An exact comparison is intended: a text that reads back as a neighbouring double has too
        // few digits.
        EXPECT_EQ(s.toDouble(&ok), v) << s.toStdString();
        EXPECT_TRUE(ok) << s.toStdString();
    }
}

// --- colours ----------------------------------------------------------------------------------

TEST_F(StandingsTableTest, TheLightColourTakesTheDateLinesAndCellsWhicheverArrivesFirst) {
    const quint32 lite = 0xE8EEF8;
    // The colour has to reach the cells whether it comes before or after the texts, so both orders
    // are run with a new table each.
    for (bool feedFirst : {true, false}) {
        SCOPED_TRACE(feedFirst ? "feed first" : "colour first");
        fakes.storage->put(Folder::Storage, QStringLiteral("data/currentMLB.xml"), fixture("standings_team.xml"));
        // With automatic answers off, the test decides when each download is answered, which is
        // what sets the order.
        fakes.http->setAutoRespond(false);
        auto table = build();
        const quint32 markColour = field(*table, "NLE1").textColor();
        const quint32 legendColour = field(*table, "legend1").textColor();
        // If the art already used the light colour for marks and legends, the later checks that
        // they kept their own colour would prove nothing.
        ASSERT_NE(markColour, lite);
        ASSERT_NE(legendColour, lite);
        // The list of requests grows over both passes, so the newest table's two are always the
        // last two: indexes 0 and 1 in the first pass, 2 and 3 in the second.
        const int first = int(fakes.http->requests().size()) - 2;
        if (feedFirst) {
            ASSERT_TRUE(fakes.http->respond(first, feed(30)));
            ASSERT_TRUE(fakes.http->respond(first + 1, fixture("sportsData_without_nlc4.xml")));
        }
        fakes.deliver(); // the team file's read, and the downloads answered so far
        if (!feedFirst) {
            ASSERT_TRUE(fakes.http->respond(first, feed(30)));
            ASSERT_TRUE(fakes.http->respond(first + 1, fixture("sportsData_without_nlc4.xml")));
            fakes.deliver();
        }
        for (const QString& name : st::cellNames() + QStringList{"current", "current2"})
            EXPECT_EQ(field(*table, name).textColor(), lite) << name.toStdString();
        EXPECT_EQ(field(*table, "ALwStr5").text(), QStringLiteral("W30"));
        // Marks and legends have to keep the colour from the art, even though the same table has
        // received the light colour.
        for (const QString& name : st::markNames())
            EXPECT_EQ(field(*table, name).textColor(), markColour) << name.toStdString();
        EXPECT_EQ(field(*table, "legend1").textColor(), legendColour);
        EXPECT_EQ(field(*table, "legend2").textColor(), legendColour);
    }
}

TEST_F(StandingsTableTest, ATeamFileWithoutAUsableLightColourGivesBlackAndOneNotXmlNone) {
    struct Case {
        QByteArray file;
        std::optional<quint32> colour; // none: the designed colour stays
    };
    // A value written with # does not count as a colour and gives black, as does an absent
    // element. The third file has a complete liteColor but is cut off after it, so it is not XML
    // and leaves the colour alone; 16711680, which is 0xFF0000, must not appear.
    for (const Case& c : {Case{"<mlb><Info><liteColor>#E8EEF8</liteColor></Info></mlb>", 0x000000},
                          Case{"<mlb><Info/></mlb>", 0x000000}, Case{"<mlb><Info><liteColor>16711680</liteColor>", {}}}) {
        fakes.storage->put(Folder::Storage, QStringLiteral("data/currentMLB.xml"), c.file);
        auto table = build();
        const quint32 designedColour = field(*table, "NLeTeam1").textColor();
        fakes.deliver();
        EXPECT_EQ(field(*table, "NLeTeam1").textColor(), c.colour.value_or(designedColour)) << c.file.constData();
        // The colour read from NLeTeam1 is compared with the date line as well, which works
        // because the art gives both fields the same one.
        EXPECT_EQ(field(*table, "current").textColor(), c.colour.value_or(designedColour)) << c.file.constData();
    }
}

// --- legend and marks -------------------------------------------------------------------------

TEST_F(StandingsTableTest, MarksComeFromTheirElementsAndAMissingOneIsEmptied) {
    fakes.http->answer(legendUrl(), fixture("sportsData_without_nlc4.xml"));
    auto table = build();
    // A known text in each field makes the outcomes distinguishable: an emptied field no longer
    // shows it, and an untouched one does. It has to be set before deliver(), or it would
    // overwrite the result.
    for (const QString& name : allFields())
        field(*table, name).setText(QStringLiteral("shown before"));
    fakes.deliver();
    EXPECT_EQ(field(*table, "legend1").text(), QStringLiteral("x - clinched playoff berth"));
    EXPECT_EQ(field(*table, "legend2").text(), QStringLiteral("x - clinched playoff berth"));
    // The fixture gives each mark its own name as text, NLE1-mark for NLE1, so a mark taken from
    // the wrong element is noticed. NLC4 has no element there, and its old text must go and not
    // stay behind.
    for (const QString& mark : st::markNames())
        EXPECT_EQ(field(*table, mark).text(), mark == u"NLC4" ? QString() : mark + QStringLiteral("-mark"))
            << mark.toStdString();
    // The document fills only the legends and marks.
    EXPECT_EQ(field(*table, "NLeTeam1").text(), QStringLiteral("shown before"));
    EXPECT_EQ(field(*table, "current").text(), QStringLiteral("shown before"));
}

TEST_F(StandingsTableTest, ADocumentWithOnlyTheOffSeasonSignEmptiesLegendsAndMarksAndOneNotXmlNothing) {
    struct Case {
        QByteArray body;
        bool emptied;
    };
    // The first body is well-formed but has no standings part, so the legends and marks are
    // treated as absent and emptied. The second contains a legend text but is cut off before its
    // closing tags, and as it cannot be parsed it must leave the old texts in place.
    for (const Case& c : {Case{R"(<sportsData><mlbOffSeason XPOSITION="0" YPOSITION="0"/></sportsData>)", true},
                          Case{"<sportsData><MLBstandings><info>x</info>", false}}) {
        fakes.http->answer(legendUrl(), c.body);
        auto table = build();
        for (const QString& name : st::markNames() + QStringList{"legend1", "legend2"})
            field(*table, name).setText(QStringLiteral("shown before"));
        fakes.deliver();
        for (const QString& name : st::markNames() + QStringList{"legend1", "legend2"})
            EXPECT_EQ(field(*table, name).text(), c.emptied ? QString() : QStringLiteral("shown before"))
                << c.body.constData() << name.toStdString();
    }
}

// --- life -------------------------------------------------------------------------------------

TEST_F(StandingsTableTest, CompletionsAfterTheTableIsGoneDoNothing) {
    // All three loads get usable content, so each completion would have something to write if the
    // table were still there.
    fakes.storage->put(Folder::Storage, QStringLiteral("data/currentMLB.xml"), fixture("standings_team.xml"));
    fakes.http->answer(feedUrl(), feed(30));
    fakes.http->answer(legendUrl(), fixture("sportsData_without_nlc4.xml"));
    // The weak pointer does not keep the table alive, so the table ends with this statement while
    // its loads are still waiting. That it has expired shows that the pending loads do not own it.
    std::weak_ptr<MLBstandings_107> gone = build();
    EXPECT_TRUE(gone.expired());
    // The stored team file and both downloads still complete, so their handlers run after the
    // table is gone and must not touch it.
    EXPECT_EQ(fakes.deliver(), 3);
}

} // namespace
