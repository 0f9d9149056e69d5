// The month calendars: each fills its header, its 168 texts and its 42 day symbols from its own
// month section of the stored team data file.
#include "platform/testing/FakeServices.h"
#include "schedule/Classes.h"
#include "schedule/MonthCalendar.h"
#include "stage/Renderer.h"
#include "stage/Runtime.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"
#include "tests/common/Cases.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>

using platform::Folder;
using schedule::MonthCalendar;

namespace {

// Puts a season document into fake storage, creates month calendars by class name through the
// symbol library and checks the texts, colours and symbols they end up with. Creating a calendar
// starts its read, and the fill happens only when the fake services deliver, so a document must be
// stored before that delivery. Most tests go through one helper that creates and delivers in a
// single step. Two of them create a calendar directly, to act on it or lose it while its read is
// still pending. The parameterised tests alter one spot of the fixture document per row and look
// at what the fill makes of it.
const QString kTeamFile = QStringLiteral("data/currentMLB.xml");

// A file that can't be opened fails the test but doesn't stop it: the ASSERT macros need a
// function returning void, so this one reports and goes on to return empty bytes. Further failures
// after a bad path are therefore just its consequences.
QByteArray readFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// DUGBY_FIXTURES has to be a string literal, as it is joined with the slash at compile time; only
// the name is appended at run time.
QByteArray fixture(const char* name) { return readFile(QStringLiteral(DUGBY_FIXTURES "/") + name); }

// The added symbols of a cell clip: what the code created by class name on top of the designed
// parts (designed shapes bear no class name).
QStringList symbolsIn(const stage::Container& cell) {
    // Only direct children are looked at, in child order. Two symbols in one cell thus give a list
    // of two, and comparing with a one-name list also proves that nothing else was added.
    QStringList out;
    for (const auto& c : cell.children())
        if (!c->className().isEmpty())
            out << c->className();
    return out;
}

// GoogleTest makes a new object of this class for each test, so no stored file, symbol or calendar
// passes from one test to the next.
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path starts with a colon: the art is read from the Qt resources built into the
        // program, not from a folder on disk.
        runtime.symbols().loadArt(QStringLiteral(":/art"));
        schedule::registerClasses(runtime.symbols());
    }

    // Storing again under the same name replaces the document for later reads. Calendars already
    // filled keep what they have.
    void store(const QByteArray& bytes) { fakes.storage->put(Folder::Storage, kTeamFile, bytes); }

    // A calendar built as its page builds it, with its read completed.
    std::shared_ptr<MonthCalendar> build(const QString& cls) {
        // The read begun here stays pending until deliver() below. An unknown class gives null
        // after a recorded failure, since ASSERT can't be used in a function that returns a value;
        // callers therefore assert the result themselves before using it.
        auto cal = runtime.symbols().createAs<MonthCalendar>(cls);
        EXPECT_TRUE(cal) << cls.toStdString();
        fakes.deliver();
        return cal;
    }

    // Returns a reference, so a missing field can't be passed on as null: it throws, and
    // GoogleTest reports the exception as a failure of that test. The reference holds only while
    // the calendar keeps the field.
    static stage::TextField& text(const MonthCalendar& cal, const QString& name) {
        auto t = cal.child<stage::TextField>(name);
        if (!t)
            throw std::runtime_error("no text field " + name.toStdString());
        return *t;
    }
    // Walks down from header1 to the month's label clip and then to the text. Each step yields
    // null if the one before did, so the single check at the end covers all three, though the
    // message names only the text.
    static stage::TextField& header(const MonthCalendar& cal, const QString& label, const QString& name) {
        auto h = cal.child<stage::Container>(QStringLiteral("header1"));
        auto l = h ? h->child<stage::Container>(label) : nullptr;
        auto t = l ? l->child<stage::TextField>(name) : nullptr;
        if (!t)
            throw std::runtime_error("no header text " + name.toStdString());
        return *t;
    }
    // A cell that isn't there throws instead of giving an empty list; otherwise a misspelt cell
    // name would pass as a day with nothing drawn.
    static QStringList symbols(const MonthCalendar& cal, const QString& cell) {
        auto c = cal.child<stage::Container>(cell);
        if (!c)
            throw std::runtime_error("no cell " + cell.toStdString());
        return symbolsIn(*c);
    }
    // The designed look: no symbol in any cell, every day text empty and in its designed colour.
    static void expectDesigned(const MonthCalendar& cal, quint32 designedColour) {
        // Field names are the cell name plus a suffix: sun1 with dateH gives sun1dateH. Four
        // suffixes over 42 cells reach all 168 texts.
        for (const QString& cell : MonthCalendar::cellNames()) {
            EXPECT_TRUE(symbols(cal, cell).isEmpty()) << cell.toStdString();
            for (const char* suffix : {"dateH", "tvH", "oppH", "timeH"}) {
                const auto& t = text(cal, cell + QLatin1String(suffix));
                EXPECT_TRUE(t.text().isEmpty()) << cell.toStdString() << suffix;
                EXPECT_EQ(t.textColor(), designedColour) << cell.toStdString() << suffix;
            }
        }
    }

    // Declared before the runtime, so it is built first and destroyed last: the stage objects go
    // while the services still exist.
    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
    const quint32 designed = 0x1c2430; // the day texts' colour in the art
};

// --- day kinds --------------------------------------------------------------------------------

struct KindCase {
    const char* cell;
    const char* symbol; // "" : nothing drawn
    quint32 colour;     // of the four texts
};

TEST_F(CalendarTest, EachDayKindDrawsItsSymbolAndColoursGameDays) {
    store(fixture("season.xml"));
    auto april = build(QStringLiteral("aprTEAM_9"));
    ASSERT_TRUE(april);
    // Both colours come from the fixture document; neither equals the designed colour, so a text
    // left uncoloured can't pass for a game day.
    const quint32 home = 0x123456, away = 0x00ff00;
    // Only cells showing the ball or the plane change colour. Cells with another symbol, or with
    // none, keep the designed one.
    const KindCase cases[] = {
        {"sun1", "HomeDayBall", home},  {"mon1", "AwayDayPlane", away}, {"tue1", "OffDay", designed},
        {"wed1", "NonDay", designed},   {"thu1", "OffDay", designed},   {"fri1", "OffDay", designed},
        {"sat1", "OffDay", designed},   {"sun2", "OffDay", designed},   {"mon2", "", designed},
        {"tue2", "", designed},         {"wed2", "", designed},         {"thu2", "", designed},
        {"fri2", "NonDay", designed},   {"sat2", "NonDay", designed},   {"sun3", "NonDay", designed},
        {"mon3", "", designed},         {"tue3", "HomeDayBall", home},  {"wed3", "NonDay", designed},
        {"sat6", "NonDay", designed},
    };
    for (const KindCase& c : cases) {
        const QString cell = QLatin1String(c.cell);
        // The first character decides: an empty name must become an empty list, because a list
        // holding one empty string would never equal the result for a cell with nothing drawn.
        const QStringList want = *c.symbol ? QStringList{QLatin1String(c.symbol)} : QStringList{};
        EXPECT_EQ(symbols(*april, cell), want) << c.cell;
        for (const char* suffix : {"dateH", "tvH", "oppH", "timeH"})
            EXPECT_EQ(text(*april, cell + QLatin1String(suffix)).textColor(), c.colour) << c.cell << suffix;
    }
    // A day symbol goes on top of the cell's designed content, at its origin.
    auto sun1 = april->child<stage::Container>(QStringLiteral("sun1"));
    // The last child is the topmost one, so this is where a symbol added over the designed parts
    // must be.
    auto top = sun1->childAt(sun1->numChildren() - 1);
    EXPECT_EQ(top->className(), QStringLiteral("HomeDayBall"));
    EXPECT_EQ(top->x(), 0);
    EXPECT_EQ(top->y(), 0);
    // More than one child shows that the designed content is still there beneath the symbol and
    // was not replaced by it.
    EXPECT_GT(sun1->numChildren(), 1);
}

TEST_F(CalendarTest, EveryCellGetsItsTextsWhateverItsKind) {
    store(fixture("season.xml"));
    auto april = build(QStringLiteral("aprTEAM_9"));
    ASSERT_TRUE(april);
    // Texts don't depend on a symbol being drawn: mon2 shows none, yet its opponent reads SF.
    // Entities are decoded on the way, so A&amp;B in the document appears as A&B.
    const std::map<QString, QString> texts = {
        {"sun1dateH", "1"},     {"sun1tvH", "DVTV"}, {"sun1oppH", "A&B"},       {"sun1timeH", "7:10"},
        {"mon1tvH", "<b>NBN</b>"}, {"mon1oppH", "CHC"}, {"mon1timeH", "8:05"},
        {"wed1dateH", "4"},     {"wed1tvH", "CH 11"}, {"wed1oppH", "XX"},       {"wed1timeH", "9:00"},
        {"mon2oppH", "SF"},     {"thu2oppH", "ARI"}, {"mon3oppH", "HR Derby"},
        {"tue1tvH", ""},        {"thu1tvH", ""},     {"tue3dateH", ""},         {"wed3dateH", ""},
    };
    for (const auto& [name, want] : texts)
        EXPECT_EQ(text(*april, name).text(), want) << name.toStdString();
    // Markup characters are shown as they stand, never taken as HTML.
    EXPECT_FALSE(text(*april, QStringLiteral("mon1tvH")).isHtml());
    EXPECT_EQ(header(*april, "aprLB", "month1").text(), QStringLiteral("April"));
    EXPECT_EQ(header(*april, "aprLB", "year1").text(), QStringLiteral("2031"));
}

TEST_F(CalendarTest, AllStarBreakDaysOnlyInJulysFourCells) {
    store(fixture("season.xml"));
    auto july = build(QStringLiteral("julyTEAM_20"));
    ASSERT_TRUE(july);
    EXPECT_EQ(symbols(*july, "mon3"), QStringList{"ASone"});
    EXPECT_EQ(symbols(*july, "tue3"), QStringList{"AStwo"});
    EXPECT_EQ(symbols(*july, "wed3"), QStringList{"ASthree"});
    EXPECT_EQ(symbols(*july, "thu3"), QStringList{"ASfour"});
    // The day after the four stays empty, and sat3 below is an ordinary home game again, so the
    // special symbols don't spill over into the rest of the week.
    EXPECT_EQ(symbols(*july, "fri3"), QStringList{});
    EXPECT_EQ(symbols(*july, "sat3"), QStringList{"HomeDayBall"});
    // All-Star days are not game days for colouring, though their texts are filled.
    EXPECT_EQ(text(*july, "mon3oppH").textColor(), designed);
    EXPECT_EQ(text(*july, "tue3oppH").text(), QStringLiteral("All-Star"));
    // The same code in April's mon3 draws nothing (see the kinds table above) and in
    // September, a month without a section, every cell is no day.
}

// --- the month and its extras -----------------------------------------------------------------

TEST_F(CalendarTest, MissingMonthSectionGivesEmptyTextsAndNoDays) {
    // A missing section still counts as a fill: header texts become empty and each cell gets
    // NonDay. That differs from an absent or unusable file, which leaves the cells without symbols
    // and the header as drawn.
    store(fixture("season.xml"));
    auto sep = build(QStringLiteral("septTEAM_26"));
    ASSERT_TRUE(sep);
    EXPECT_EQ(header(*sep, "sepLB", "month1").text(), QString());
    EXPECT_EQ(header(*sep, "sepLB", "year1").text(), QString());
    for (const QString& cell : MonthCalendar::cellNames()) {
        EXPECT_EQ(symbols(*sep, cell), QStringList{"NonDay"}) << cell.toStdString();
        for (const char* suffix : {"dateH", "tvH", "oppH", "timeH"}) {
            EXPECT_EQ(text(*sep, cell + QLatin1String(suffix)).text(), QString());
            EXPECT_EQ(text(*sep, cell + QLatin1String(suffix)).textColor(), designed);
        }
    }
}

TEST_F(CalendarTest, NotesOnlyInMarch) {
    store(fixture("season.xml"));
    auto march = build(QStringLiteral("marTEAM_29"));
    auto april = build(QStringLiteral("aprTEAM_9"));
    ASSERT_TRUE(march && april);
    EXPECT_EQ(text(*march, "marchNotes").text(), QStringLiteral("Opening Day: March 27 & 28."));
    EXPECT_EQ(header(*march, "marLB", "year1").text(), QStringLiteral("2031"));
    EXPECT_EQ(symbols(*march, "sat5"), QStringList{"HomeDayBall"});
    EXPECT_FALSE(april->childByName(QStringLiteral("marchNotes")));
    // The missing field name alone wouldn't show that the note went nowhere, so the calendar's
    // other direct text fields are searched for its words too.
    for (const auto& c : april->children()) {
        if (auto t = std::dynamic_pointer_cast<stage::TextField>(c)) {
            EXPECT_NE(t->text(), QStringLiteral("Not shown in April.")) << t->name().toStdString();
        }
    }
}

// --- what leaves a calendar as designed ---------------------------------------------------------

struct UnfilledCase {
    const char* label;
    const char* from; // replaced in season.xml ...
    const char* to;   // ... by this
    // GoogleTest finds this by argument type and prints the label in failure messages in place of
    // the raw bytes of the struct.
    friend void PrintTo(const UnfilledCase& c, std::ostream* os) { *os << c.label; }
};

class UnfilledCalendar : public CalendarTest, public ::testing::WithParamInterface<UnfilledCase> {};

TEST_P(UnfilledCalendar, KeepsItsDesignedLook) {
    QByteArray doc = fixture("season.xml");
    const UnfilledCase& c = GetParam();
    // Guards the row itself: if the fixture no longer held this text, the replacement would do
    // nothing and the test would run on an intact document.
    ASSERT_TRUE(doc.contains(c.from));
    // Replaces every occurrence, not just the first.
    doc.replace(c.from, c.to);
    store(doc);
    // June has home games and off days only: a bad away name still stops the fill.
    auto june = build(QStringLiteral("juneTEAM_17"));
    ASSERT_TRUE(june);
    EXPECT_EQ(header(*june, "junLB", "month1").text(), QStringLiteral("June")); // as designed
    // The month can't tell a filled header from an untouched one, since both read June. The empty
    // year is what shows that the header was not filled.
    EXPECT_EQ(header(*june, "junLB", "year1").text(), QString());
    expectDesigned(*june, designed);
}

// Each row makes one change. The homeUnknown row differs from the real name only in case, so names
// are matched exactly, and the last row shows that even a symbol drawn for off days is refused as
// the away symbol.
INSTANTIATE_TEST_SUITE_P(
    Table, UnfilledCalendar,
    ::testing::Values(UnfilledCase{"awayMissing", "<dayAway myclass=\"AwayDayPlane\"/>", ""},
                      UnfilledCase{"awayNoAttribute", "<dayAway myclass=\"AwayDayPlane\"/>", "<dayAway/>"},
                      UnfilledCase{"awayEmpty", "myclass=\"AwayDayPlane\"", "myclass=\"\""},
                      UnfilledCase{"awayUnknown", "myclass=\"AwayDayPlane\"", "myclass=\"AwayDayBoat\""},
                      UnfilledCase{"homeUnknown", "myclass=\"HomeDayBall\"", "myclass=\"homedayball\""},
                      UnfilledCase{"homeMissing", "<dayHome myclass=\"HomeDayBall\"/>", ""},
                      UnfilledCase{"notWellFormed", "</league>", "</leag"},
                      // Only the symbols the art marks as day symbols: a page, the month strip or
                      // a calendar in every day cell would build whole pages, downloads and all.
                      UnfilledCase{"homeIsTheRootTimeline", "myclass=\"HomeDayBall\"", "myclass=\"RootTimeline\""},
                      UnfilledCase{"awayIsTheSchedulePage", "myclass=\"AwayDayPlane\"", "myclass=\"mcTEAMmainLAD_7\""},
                      UnfilledCase{"homeIsTheMonthStrip", "myclass=\"HomeDayBall\"", "myclass=\"PanelsTEAM_8\""},
                      UnfilledCase{"homeIsACalendar", "myclass=\"HomeDayBall\"", "myclass=\"aprTEAM_9\""},
                      UnfilledCase{"awayIsAnOffDay", "myclass=\"AwayDayPlane\"", "myclass=\"OffDay\""}),
    cases::ByLabel{});

TEST_F(CalendarTest, NoStoredFileKeepsTheDesignedLook) {
    // Nothing is stored in this test, so the read has no file to give.
    auto june = build(QStringLiteral("juneTEAM_17"));
    ASSERT_TRUE(june);
    EXPECT_EQ(header(*june, "junLB", "month1").text(), QStringLiteral("June"));
    expectDesigned(*june, designed);
}

TEST_F(CalendarTest, AnEmptyStoredFileIsNoDocumentAndKeepsTheDesignedLook) {
    // Three ways to have no root element: no bytes at all, white space only, and an XML
    // declaration with nothing after it.
    for (const char* empty : {"", "  \n\t", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"}) {
        // The rounds share one body, so this adds the current text to any failure message.
        SCOPED_TRACE(testing::Message() << '"' << empty << '"');
        store(empty);
        auto june = build(QStringLiteral("juneTEAM_17"));
        ASSERT_TRUE(june);
        EXPECT_EQ(header(*june, "junLB", "month1").text(), QStringLiteral("June")); // as designed
        expectDesigned(*june, designed);
    }
}

// --- colours ------------------------------------------------------------------------------------

struct ColourCase {
    const char* label;
    const char* homeColor; // nullptr: no homeColor element
    // Expected for the four texts of sun1, a home game in the fixture.
    quint32 colour;
    friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.label; }
};

class HomeColour : public CalendarTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(HomeColour, ColoursTheFourTextsOfHomeDays) {
    QByteArray doc = fixture("season.xml");
    const ColourCase& c = GetParam();
    // No row expects 0x123456, so a replacement that left the fixture's colour in place would fail
    // instead of passing unnoticed.
    const QByteArray element = "<homeColor>0x123456</homeColor>";
    // Null and empty are different cases: null removes the element altogether, while an empty
    // string leaves the element with no content.
    doc.replace(element, c.homeColor ? "<homeColor>" + QByteArray(c.homeColor) + "</homeColor>" : QByteArray());
    store(doc);
    auto april = build(QStringLiteral("aprTEAM_9"));
    ASSERT_TRUE(april);
    for (const char* name : {"sun1tvH", "sun1oppH", "sun1timeH", "sun1dateH"})
        EXPECT_EQ(text(*april, name).textColor(), c.colour) << name;
    EXPECT_EQ(text(*april, "mon1oppH").textColor(), 0x00ff00u); // away days keep theirs
}

// Hexadecimal with 0x and plain decimal are both read, so 255 gives 0x0000ff. Whatever is not such
// a number, or isn't there, gives black and not the designed colour; the day is still a home game.
INSTANTIATE_TEST_SUITE_P(Table, HomeColour,
                         ::testing::Values(ColourCase{"hex", "0xFF5910", 0xff5910},
                                           ColourCase{"decimal", "255", 0x0000ff},
                                           ColourCase{"hashSign", "#FF5910", 0x000000},
                                           ColourCase{"name", "orange", 0x000000},
                                           ColourCase{"empty", "", 0x000000},
                                           ColourCase{"missing", nullptr, 0x000000}),
                         cases::ByLabel{});

// --- builds -------------------------------------------------------------------------------------

TEST_F(CalendarTest, EachBuildStartsFromTheDesignedLook) {
    store(fixture("season.xml"));
    auto first = build(QStringLiteral("aprTEAM_9"));
    QByteArray changed = fixture("season.xml");
    // Changing sun1's type from 1 to 3 turns its home game into an off day; no other cell is
    // altered.
    changed.replace("<type XPOSITION=\"1\"/></sun1>", "<type XPOSITION=\"3\"/></sun1>");
    store(changed);
    auto second = build(QStringLiteral("aprTEAM_9"));
    ASSERT_TRUE(first && second);
    // The first calendar must keep its ball: a later store and build don't reach back into one
    // already filled.
    EXPECT_EQ(symbols(*first, "sun1"), QStringList{"HomeDayBall"});
    EXPECT_EQ(symbols(*second, "sun1"), QStringList{"OffDay"});
    // The home colour given to this field in the first calendar must not carry over to the second.
    EXPECT_EQ(text(*second, "sun1oppH").textColor(), designed);
    // At most one and not exactly one, because some April cells draw nothing.
    for (const QString& cell : MonthCalendar::cellNames())
        EXPECT_LE(symbols(*second, cell).size(), 1) << cell.toStdString();
}

// Every build reads the stored file as it stands: the same month of another document, and of
// the first one again, gives that document's values.
TEST_F(CalendarTest, EachBuildReadsTheFileAsItStands) {
    const QByteArray first = fixture("season.xml");
    QByteArray second = first;
    // The document holds the ampersand escaped, so the search text must be too, while the field is
    // compared with the plain A&B. The first document keeps its own bytes, as the copy separates
    // when it is changed.
    second.replace("<opponent>A&amp;B</opponent>", "<opponent>ZZ</opponent>");
    second.replace("<date>4</date><network>CH 11</network>", "<date>14</date><network>CH 12</network>");
    const struct {
        const QByteArray* file;
        const char *opponent, *date, *network;
    } builds[] = {{&first, "A&B", "4", "CH 11"}, {&second, "ZZ", "14", "CH 12"}, {&first, "A&B", "4", "CH 11"}};
    for (const auto& b : builds) {
        store(*b.file);
        const auto cal = build(QStringLiteral("aprTEAM_9"));
        ASSERT_TRUE(cal);
        EXPECT_EQ(text(*cal, "sun1oppH").text(), QLatin1String(b.opponent));
        EXPECT_EQ(text(*cal, "wed1dateH").text(), QLatin1String(b.date));
        EXPECT_EQ(text(*cal, "wed1tvH").text(), QLatin1String(b.network));
    }
}

// A fill finds the parts as they stand when the read completes, whatever an earlier calendar of
// the same design held.
TEST_F(CalendarTest, EachFillFindsItsPartsAsTheyStandThen) {
    store(fixture("season.xml"));
    auto first = build(QStringLiteral("aprTEAM_9"));
    // Created without build(), so its read is still pending while the parts are rearranged below;
    // the delivery for the first calendar is already over.
    auto second = runtime.symbols().createAs<MonthCalendar>(QStringLiteral("aprTEAM_9"));
    ASSERT_TRUE(first && second);
    // Before the second one's read completes (as many parts as the first held): sun1's opponent
    // field renamed, mon1's named in its place, and wed1's date field moved beneath all others.
    const auto sunOpponent = second->child<stage::TextField>(QStringLiteral("sun1oppH"));
    // The fields are fetched under their designed names now, since after the renaming a lookup by
    // name would give a different one.
    const auto monOpponent = second->child<stage::TextField>(QStringLiteral("mon1oppH"));
    const auto wedDate = second->child<stage::TextField>(QStringLiteral("wed1dateH"));
    ASSERT_TRUE(sunOpponent && monOpponent && wedDate);
    // This one gives up the name before the other takes it, so two fields never bear sun1oppH at
    // once.
    sunOpponent->setName(QStringLiteral("renamed"));
    monOpponent->setName(QStringLiteral("sun1oppH"));
    // Adding a child that is already there moves it. Parts that lay beneath it shift up by one
    // while their number stays the same, so positions remembered from the first calendar would now
    // point at the wrong parts.
    second->addChildAt(wedDate, 0);
    fakes.deliver();
    // The name decides, not the place: monday's field now bears sunday's name and gets A&B, not
    // its usual CHC.
    EXPECT_EQ(monOpponent->text(), QStringLiteral("A&B"));
    // No cell's text goes by the new name, so the field stays empty; the checks below show that
    // the rest of the fill still goes on.
    EXPECT_TRUE(sunOpponent->text().isEmpty());
    EXPECT_EQ(wedDate->text(), QStringLiteral("4"));
    EXPECT_EQ(text(*second, "sun1dateH").text(), QStringLiteral("1"));
    EXPECT_EQ(symbols(*second, "sun1"), QStringList{"HomeDayBall"});
    EXPECT_EQ(text(*first, "mon1oppH").text(), QStringLiteral("CHC"));
}

TEST_F(CalendarTest, ACalendarGoneBeforeItsReadCompletesIsNotFilled) {
    store(fixture("season.xml"));
    // The only shared pointer is a temporary that ends with this statement, so the calendar is
    // gone before the next line. That it has expired proves that the pending read doesn't keep it
    // alive.
    std::weak_ptr<MonthCalendar> gone = runtime.symbols().createAs<MonthCalendar>(QStringLiteral("aprTEAM_9"));
    EXPECT_TRUE(gone.expired());
    fakes.deliver(); // nothing to fill, nothing crashes
}

// --- the demo club ------------------------------------------------------------------------------

// All seven calendars fill from the demo team file: every cell gets one symbol. With
// DUGBY_CALENDAR_SNAPSHOTS set to a folder, each filled calendar is also drawn there as a PNG.
TEST_F(CalendarTest, DemoClubFillsAllSevenMonths) {
    store(readFile(QStringLiteral(DUGBY_SOURCE_DIR "/demo/content/assets/mlb/NYM13.xml")));
    // The label clip can't be derived from the class name (juneTEAM_17 goes with junLB,
    // septTEAM_26 with sepLB), so each pair is written out.
    const std::pair<const char*, const char*> months[] = {
        {"marTEAM_29", "marLB"}, {"aprTEAM_9", "aprLB"},   {"mayTEAM_14", "mayLB"},  {"juneTEAM_17", "junLB"},
        {"julyTEAM_20", "julLB"}, {"augTEAM_23", "augLB"}, {"septTEAM_26", "sepLB"},
    };
    // Empty when the variable isn't set; then no picture is drawn, but the checks are the same.
    const QString snapshots = qEnvironmentVariable("DUGBY_CALENDAR_SNAPSHOTS");
    stage::Renderer renderer;
    for (const auto& [cls, label] : months) {
        auto cal = build(QLatin1String(cls));
        ASSERT_TRUE(cal) << cls;
        EXPECT_FALSE(header(*cal, label, "month1").text().isEmpty()) << cls;
        EXPECT_EQ(header(*cal, label, "year1").text(), QStringLiteral("2026")) << cls;
        int games = 0;
        for (const QString& cell : MonthCalendar::cellNames()) {
            const QStringList s = symbols(*cal, cell);
            EXPECT_EQ(s.size(), 1) << cls << " " << cell.toStdString();
            // The size check above records a failure and goes on, so an empty list must be ruled
            // out before its first element is taken.
            if (!s.isEmpty() && (s.front() == "HomeDayBall" || s.front() == "AwayDayPlane")) {
                ++games;
                // White and orange are the home and away colours this demo file sets, so a mix-up
                // of the two kinds would show.
                EXPECT_EQ(text(*cal, cell + "oppH").textColor(), s.front() == "HomeDayBall" ? 0xffffffu : 0xff5910u);
            }
        }
        // Without this, a month filled with off days alone would satisfy the checks above.
        EXPECT_GT(games, 0) << cls;
        if (!snapshots.isEmpty()) {
            // The holder is what gets drawn, so the offset set on the calendar inside it shows in
            // the picture.
            auto holder = std::make_shared<stage::Container>();
            holder->addChild(cal);
            cal->setX(120); // where the month strip shows it on the page
            // Makes missing parent folders too and accepts a folder that already exists, so
            // repeating it for each month does no harm.
            QDir().mkpath(snapshots);
            renderer.renderToImage(*holder, QSize(640, 620)).save(snapshots + "/" + cls + ".png");
        }
    }
}

} // namespace
