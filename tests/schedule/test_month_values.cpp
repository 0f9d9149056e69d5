// What a month's section gives its day cells, read in one walk per cell: the same values and
// kinds as reading each cell's chains one by one by the team data rules (first match in
// document order, the walk going on to a later element of a step's name when an earlier one
// holds nothing further down, elements in a namespace missing).
#include "schedule/MonthCalendar.h"
#include "shell/TeamData.h"
#include "tests/common/Cases.h"

#include <QFile>
#include <gtest/gtest.h>

using schedule::MonthCalendar;
using shell::TeamData;

namespace {

// One row of the table: the body may hold several sections, of the same or of other names, and
// section is the one read, whether or not the body has it.
struct Doc {
    const char* label;
    const char* section;
    const char* body; // inside the root element
    // GoogleTest finds this by argument-dependent lookup and prints the label for a parameter;
    // without it the struct's raw bytes would be printed.
    friend void PrintTo(const Doc& c, std::ostream* os) { *os << c.label; }
};

class MonthValuesTest : public ::testing::TestWithParam<Doc> {};

// Every cell's values and kind against the one-chain reads.
void expectAsChainByChain(const TeamData& data, const QString& section) {
    // The order is the index into a cell's values: slot 1 of sun1 in june is compared with the
    // chain june/sun1/home/network. Reordering the names here, or the slots in monthValues, breaks
    // the match.
    static const char* const kValues[4] = {"date", "network", "opponent", "time"};
    const MonthCalendar::MonthValues& month = MonthCalendar::monthValues(data, section);
    const QStringList& cells = MonthCalendar::cellNames();
    // Both sizes are asserted before the loop indexes with k. A failed ASSERT leaves only this
    // function, so a caller that loops goes on to its next section.
    ASSERT_EQ(month.values.size(), size_t(cells.size()));
    ASSERT_EQ(month.kinds.size(), size_t(cells.size()));
    for (qsizetype k = 0; k < cells.size(); ++k) {
        for (int i = 0; i < 4; ++i) {
            const QString chain = section + u'/' + cells[k] + QStringLiteral("/home/") + QLatin1String(kValues[i]);
            EXPECT_EQ(month.values[size_t(k)][size_t(i)], data.text(chain)) << chain.toStdString();
        }
        EXPECT_EQ(month.kinds[size_t(k)], data.dayKind(section, cells[k])) << cells[k].toStdString();
    }
}

TEST_P(MonthValuesTest, AreTheValuesOfEachChainReadAlone) {
    const Doc& d = GetParam();
    // The root declares the prefix x, so a body can put elements and attributes in a namespace,
    // and it gives a body with two sections the single root that XML demands.
    const auto data = TeamData::parse(QStringLiteral("<data xmlns:x=\"urn:x\">") + QString::fromUtf8(d.body) +
                                      QStringLiteral("</data>"));
    ASSERT_TRUE(data);
    expectAsChainByChain(*data, QString::fromUtf8(d.section));
}

// No expected values stand in the rows: a row passes when the two ways of reading agree, also when
// both find nothing. In the row with two sun1 cells, the date is 1 from the first; the network is
// missing there, so the walk goes on to the second and reads TV; the time, 8, comes from the
// second home of that second sun1.
INSTANTIATE_TEST_SUITE_P(
    Table, MonthValuesTest,
    ::testing::Values(
        Doc{"plain cells of each kind", "june",
            "<june><sun1><type XPOSITION=\"1\"/><home><date> 1 </date><network>TV</network><opponent>Reds</opponent>"
            "<time>7:05</time></home></sun1><mon1><type XPOSITION=\"2\"/></mon1><tue1><type XPOSITION=\"3\"/>"
            "</tue1><wed1><type XPOSITION=\"0x1\"/></wed1><thu1><type XPOSITION=\"3.5\"/></thu1>"
            "<fri1><type XPOSITION=\"9\"/></fri1><sat1><type/></sat1></june>"},
        Doc{"a later cell of the same name holds what the first lacks", "june",
            "<june><sun1><type XPOSITION=\"2\"/><home><date>1</date></home></sun1>"
            "<sun1><type XPOSITION=\"1\"/><home><date>2</date><network>TV</network></home><home><time>8</time>"
            "</home></sun1></june>"},
        Doc{"a later section of the same name holds the cell", "april",
            "<april><sun2><type XPOSITION=\"3\"/></sun2></april><april><sun1><home><date>5</date></home></sun1>"
            "<sun2><home><opponent>Cubs</opponent></home></sun2></april>"},
        Doc{"a first match with an empty text is the one read", "may",
            "<may><sun1><home><date></date></home></sun1><sun1><home><date>3</date></home>"
            "<type XPOSITION=\"1\"/></sun1></may>"},
        Doc{"elements in a namespace are missing", "july",
            "<x:july><sun1><home><date>no</date></home></sun1></x:july><july><x:sun1><home><date>no</date></home>"
            "</x:sun1><sun1><x:home><date>no</date></x:home><home><x:date>no</x:date><date>4</date></home>"
            "<x:type XPOSITION=\"2\"/></sun1><mon3><type x:XPOSITION=\"1\" XPOSITION=\"4\"/></mon3>"
            "<tue3><type XPOSITION=\"4\"/></tue3><fri3><type XPOSITION=\"4\"/></fri3></july>"},
        Doc{"a missing section", "august", "<july><sun1><home><date>1</date></home></sun1></july>"},
        Doc{"texts with references, blanks and markup inside", "september",
            "<september><sat6><home><date>\n 30 \n</date><opponent> A &amp; B <b>C</b> </opponent>"
            "<network><![CDATA[ <TV> ]]></network></home></sat6></september>"}),
    cases::ByLabel());

TEST(MonthValues, OfTheDemoClubAreTheValuesOfEachChainReadAlone) {
    QFile f(QStringLiteral(DUGBY_SOURCE_DIR "/demo/content/assets/mlb/NYM13.xml"));
    // A file that doesn't open stops the test here; otherwise the comparison would run on no bytes
    // at all.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto data = TeamData::parseBytes(f.readAll());
    ASSERT_TRUE(data);
    for (const QString& section : MonthCalendar::sections())
        expectAsChainByChain(*data, section);
}

} // namespace
