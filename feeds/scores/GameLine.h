#pragma once
// A game line of the scores feed taken apart into its two teams, their scores and the text in
// parentheses. Two forms are known:
//  - "Texas at Seattle (7:05 PM ET)": no scores; the score boxes get an empty text and a blank;
//  - "Texas 3   Seattle 5 (Final)" (three blanks between the teams): the second score is the
//    three characters before "(".
// A line that holds both separators ("at " and three blanks), or neither, is in no form. "at "
// is matched case-sensitively anywhere, also at the end of a longer word.
// Pure functions over the text, so they are easy to call on any string.

#include <QString>

#include <optional>

namespace feeds::scores {

// The characters of s from a up to b (16-bit units; b = s.size() when omitted). A bound below 0
// counts as 0, one above the size as the size, and bounds in the wrong order are exchanged.
QString piece(const QString& s, qsizetype a, qsizetype b);
QString piece(const QString& s, qsizetype a);

struct GameLine {
    QString team1, score1, team2, score2, status;
    bool operator==(const GameLine&) const = default;
};

// None when the line is in neither form.
std::optional<GameLine> splitGameLine(const QString& line);

} // namespace feeds::scores
