// Which feed each weather part asks for: the club's team number from the stored team data file,
// looked up in the home table (the home panel and the badge) or the spring-training table.
#include "weather_support.h"

#include "tests/common/Cases.h"

#include "weather/WeatherBtn.h"
#include "weather/WeatherPanel.h"

using namespace weathertest;

namespace {

struct Row {
    const char* label;
    QString teamId; // as the team data file writes it; null: no teamID at all
    QString home;   // expected location codes; empty: no request
    QString spring;
    friend void PrintTo(const Row& r, std::ostream* os) { *os << r.label; }
};

QString number(int n) { return QString::number(n); }

// Every row of both tables, and team numbers that have none.
const Row kRows[] = {
    {"NYY", number(1), "10451", "33614"},  {"BAL", number(2), "21201", "34237"},
    {"LAD", number(3), "90012", "85031"},  {"BOS_leading_zero", number(4), "02215", "33913"},
    {"TB", number(5), "33705", "33948"},   {"TOR_service_code", number(6), "CAXX0504", "34698"},
    {"DET", number(7), "48201", "33805"},  {"CLE", number(8), "44115", "85338"},
    {"KC", number(9), "64129", "85374"},   {"MIN", number(10), "55403", "33912"},
    {"CHW", number(11), "60616", "85031"}, {"OAK", number(12), "94621", "85008"},
    {"TEX", number(13), "76011", "85374"}, {"LAA", number(14), "92806", "85282"},
    {"SEA", number(15), "98104", "85382"}, {"HOU", number(16), "77002", "34744"},
    {"ATL", number(17), "30315", "34747"}, {"WSH", number(18), "20003", "32940"},
    {"NYM", number(19), "11368", "34986"}, {"PHI", number(20), "19148", "33765"},
    {"MIA", number(21), "33125", "33458"}, {"STL", number(22), "63102", "33458"},
    {"PIT", number(23), "15212", "34205"}, {"CIN", number(24), "45202", "85338"},
    {"MIL", number(25), "53214", "85031"}, {"CHC", number(26), "60613", "85201"},
    {"ARI", number(27), "85004", "85258"}, {"SF", number(28), "94107", "85251"},
    {"SD", number(29), "92101", "85382"},  {"COL", number(30), "80205", "85258"},
    // The numeric attribute's forms still name the club.
    {"written_with_a_leading_zero", "04", "02215", "33913"},
    {"hexadecimal", "0x13", "11368", "34986"},
    {"league_wide", number(0), "", ""},
    {"above_the_clubs", number(31), "", ""},
    {"a_fraction", "2.5", "", ""},
    {"no_number", "NYM", "", ""},
    {"no_teamID", QString(), "", ""},
};

class FeedRequests : public WeatherFixture, public ::testing::WithParamInterface<Row> {};

QStringList expected(const QString& code) {
    return code.isEmpty() ? QStringList() : QStringList{feedUrl(code)};
}

} // namespace

TEST_P(FeedRequests, EachPartAsksForItsOwnTablesRowOnceOrNotAtAll) {
    const Row& row = GetParam();
    storeTeam(row.teamId);
    const std::pair<const char*, QString> parts[] = {
        {"Weather", row.home}, {"WeatherCBR", row.spring}, {"WeatherBtn", row.home}};
    for (const auto& [className, code] : parts) {
        SCOPED_TRACE(className);
        const int before = int(requests().size());
        auto part = build<weather::WeatherClip>(QLatin1String(className));
        ASSERT_TRUE(part);
        fakes.deliver();
        EXPECT_EQ(requests().mid(before), expected(code));
        fakes.deliver(); // nothing is asked again
        EXPECT_EQ(requests().mid(before), expected(code));
    }
}

INSTANTIATE_TEST_SUITE_P(TeamNumbers, FeedRequests, ::testing::ValuesIn(kRows), cases::ByLabel());

TEST(LocationTables, NoSpringTrainingCodeIsAHomeCodeAndEveryClubHasBoth) {
    for (int team = 1; team <= 30; ++team) {
        const auto home = weather::homeLocation(team);
        ASSERT_TRUE(home && weather::springLocation(team)) << team;
        for (int other = 1; other <= 30; ++other)
            EXPECT_NE(*home, *weather::springLocation(other)) << team << " " << other;
    }
}

TEST_F(WeatherFixture, ATeamFileThatIsMissingOrNotXmlAsksForNothing) {
    auto first = build<weather::Weather>("Weather");
    fakes.deliver();
    fakes.storage->put(platform::Folder::Storage, "data/currentMLB.xml", "<MLB><Info><teamID XPOSITION=\"19\"/>");
    auto second = build<weather::WeatherBtn>("WeatherBtn");
    fakes.deliver();
    EXPECT_TRUE(requests().isEmpty());
}
