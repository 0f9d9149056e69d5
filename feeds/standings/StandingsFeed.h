#pragma once
// The readers of the standings table's two documents, as pure functions of their text: the
// standings feed (a JSON document of the standings service) and sportsData.xml (the legend and
// the row marks). Each gives the texts to set, field by field, in the order the table sets them;
// the table only applies them.
//
// The table fills its six divisions from the feed's records in document order, five to a
// division: records 1-5 NL East, 6-10 NL Central, 11-15 NL West, 16-20 AL East, 21-25 AL Central,
// 26-30 AL West. Nothing in a record names its league or division.

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace feeds::standings {

inline constexpr int kDivisions = 6;
inline constexpr int kRowsPerDivision = 5;
inline constexpr int kRecords = kDivisions * kRowsPerDivision; // records read; later ones are not
inline constexpr int kColumns = 7;
// The date line: this prefix and at most the first 10 characters of the feed's date.
inline constexpr int kDateLineLength = 25; // in 16-bit text units

const QString& dateLinePrefix(); // "Current as of, "

// The 210 cells in the order the records fill them: division by division, row by row, and in a
// row Team, W, L, pct, GB, L10_, Str ("NLeTeam1", "NLeW1", ... "NLeStr1", "NLeTeam2", ...
// "ALwStr5").
const QStringList& cellNames();
// The 30 mark fields in the same division and row order ("NLE1" ... "ALW5"); each is filled from
// the element of sportsData.xml named like it in lower case.
const QStringList& markNames();

// A JSON number as the table shows it: the shortest decimal that reads back as the same double,
// in plain notation from 1e-7 up to 1e21 and with an exponent outside (97.0 -> "97",
// 2.50 -> "2.5", 0.0 and -0.0 -> "0", 0.25 -> "0.25", 1e21 -> "1e+21", 1.5e-7 -> "1.5e-7").
QString shortestDecimal(double value);

// A record value's text: a string unchanged; a number by shortestDecimal (one written as a whole
// number that a double cannot hold exactly keeps all its digits); true and false as words; the
// empty text for anything else.
QString valueText(const QJsonValue& value);

struct FieldText {
    QString field;
    QString text;
    bool operator==(const FieldText&) const = default;
};

// What a standings feed sets: the date line (shown in `current2` and `current`) and the cells, in
// order, up to the first record that cannot be used: the filling stops at a record that is no
// object, at a cell whose key (first_name, won, lost, win_percentage, games_back, last_ten) is
// missing or null, and at a streak whose `streak_type` is missing, null or no string; what came
// before stays. A missing `standing` (or one that is no array) sets the date line alone.
//
// The date line is the prefix alone when `standings_date` is missing or null; a streak cell is
// the letter alone when `streak_total` is missing or null.
struct StandingsFill {
    QString dateLine;
    std::vector<FieldText> cells;
};

// Nothing when the text is not JSON or its top level is no object: then nothing is set.
std::optional<StandingsFill> readStandingsFeed(const QByteArray& utf8);
std::optional<StandingsFill> readStandingsFeed(const QString& text);

// What sportsData.xml sets: the legend (shown in `legend1` and `legend2`), from
// MLBstandings/info, and the 30 marks, from MLBstandings/nle1 ... alw5. A missing element gives
// the empty text, so a document without MLBstandings empties all 32 fields. Nothing when the text
// is not well-formed XML.
struct LegendFill {
    QString legend;
    std::vector<FieldText> marks;
};
std::optional<LegendFill> readLegend(const QString& xml);

} // namespace feeds::standings
