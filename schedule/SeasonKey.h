#pragma once
// The key to the calendars and the season at a glance, at the head of the schedule's scroll
// content. The key shows the day squares as the club's calendars draw them: its own home and
// away day symbols (named by the team data file) with their texts in its home and away colours,
// beside the off day, the All-Star break and the square outside the month. Below it, what the
// team data file gives about the season: its year, the home games, away games and off days, the
// first and the last game, the All-Star break and the note of March.
//
// It reads the stored file each time it is built and takes it by the calendars' own rules: a
// file that is missing or no document, or one whose home or away day names no day symbol (the
// calendars then stay unfilled too), leaves the designed key and lines.

#include "stage/Clip.h"

#include <QString>

#include <optional>

namespace shell {
class TeamData;
}

namespace schedule {

class SeasonKey : public stage::Clip {
public:
    static inline const QString kSymbol = QStringLiteral("SeasonKey");

    // One game of the season: the date as the file gives it, its weekday and month, and the
    // opponent, at home or away.
    struct Game {
        QString date, weekday, month, opponent;
        bool home = false;
    };
    // What the schedule holds, counted over the seven month sections in the calendars' order;
    // off days are those between the first game and the last.
    struct Season {
        QString year;
        int homeGames = 0, awayGames = 0, offDays = 0;
        std::optional<Game> first, last;
        std::optional<Game> allStarFrom, allStarTo; // the break's first and last day (no opponent)
        QString notes;
    };
    static Season summarise(const shell::TeamData& data);

    // The lines the card shows for a season.
    static QString titleLine(const Season& s);
    static QString gamesLine(const Season& s);
    static QString gameLine(const char* which, const std::optional<Game>& g);
    static QString allStarLine(const Season& s);

    // Completion of the read of the stored team data file.
    void onXMLFile(const shell::TeamData& data);

protected:
    void setUp() override;
};

} // namespace schedule
