/*
 * Turns the stored team data into the schedule's key and season summary. setUp asks for the file;
 * its completion, onXMLFile, checks both day symbols, then draws the club's squares and colours
 * and writes the text lines. summarise walks the month sections once and gathers counts and end
 * points in a Season, which the static line functions only format. Nothing is kept in the object
 * between these steps.
 */
#include "schedule/SeasonKey.h"

#include "schedule/MonthCalendar.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/Runtime.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

namespace schedule {

namespace {

// The months' own names, where a section's header gives none.
const char* const kMonthNames[] = {"March", "April", "May", "June", "July", "August", "September"};

// The weekday of each column of a calendar (cellNames() runs Sunday to Saturday each week).
const QString& weekdayOf(size_t cell) {
    static const QString days[7] = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                    QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                    QStringLiteral("Sat")};
    // The remainder alone gives the column, whatever the week: cell 9 is 9 % 7 = 2, a Tuesday.
    return days[cell % 7];
}

// Only exactly one takes the singular, so a season without games reads "0 home games".
QString counted(int n, const char* one, const char* many) {
    return QString::number(n) + u' ' + QLatin1String(n == 1 ? one : many);
}

QString dayOf(const SeasonKey::Game& g) {
    QString s = g.weekday;
    // An empty date is left out together with its space: "Mon July" instead of "Mon 13 July".
    if (!g.date.isEmpty())
        s += u' ' + g.date;
    return s + u' ' + g.month;
}

} // namespace

SeasonKey::Season SeasonKey::summarise(const shell::TeamData& data) {
    Season s;
    int offSinceGame = 0; // off days count between games only, not before the season or after it
    const auto& sections = MonthCalendar::sections();
    for (size_t m = 0; m < sections.size(); ++m) {
        const QString& section = sections[m];
        // The first section that gives a year wins; later ones are asked only while it is still
        // empty.
        if (s.year.isEmpty())
            s.year = data.text(section + QStringLiteral("/headerData/year"));
        // The fallback is indexed by section, so kMonthNames must hold a name for each entry of
        // MonthCalendar::sections(), in the same order.
        QString month = data.text(section + QStringLiteral("/headerData/month"));
        if (month.isEmpty())
            month = QLatin1String(kMonthNames[m]);
        const MonthCalendar::MonthValues& cells = MonthCalendar::monthValues(data, section);
        for (size_t k = 0; k < cells.kinds.size(); ++k) {
            const auto kind = cells.kinds[k];
            // Cells without a recognised kind are passed over like squares outside the month, so
            // they count neither as games nor as off days.
            if (!kind || *kind == shell::DayKind::NoDay)
                continue;
            if (*kind == shell::DayKind::OffDay) { // a day, but no game's
                // Held back until another game shows that the season goes on: game, off, off, game
                // adds 2, while off days after the last game stay here and are never added. The
                // count runs on across month sections.
                offSinceGame += s.first ? 1 : 0;
                continue;
            }
            const Game g{cells.values[k][MonthCalendar::kDate], weekdayOf(k), month,
                         cells.values[k][MonthCalendar::kOpponent], *kind == shell::DayKind::HomeGame};
            switch (*kind) {
            case shell::DayKind::HomeGame: ++s.homeGames; break;
            case shell::DayKind::AwayGame: ++s.awayGames; break;
            case shell::DayKind::OffDay: break;
            case shell::DayKind::AllStarBreak:
                // The first break day sets the start once and each later one moves the end. Both
                // are therefore set together, which lets allStarLine read allStarTo after testing
                // allStarFrom alone.
                if (!s.allStarFrom)
                    s.allStarFrom = g;
                s.allStarTo = g;
                break;
            case shell::DayKind::NoDay: break;
            }
            // Break days reach neither end point and leave offSinceGame as it is, so off days on
            // both sides of the break are added together at the next game.
            if (*kind == shell::DayKind::HomeGame || *kind == shell::DayKind::AwayGame) {
                if (!s.first)
                    s.first = g;
                s.last = g;
                s.offDays += offSinceGame;
                offSinceGame = 0;
            }
        }
    }
    s.notes = data.text(u"march/headerData/notes");
    return s;
}

QString SeasonKey::titleLine(const Season& s) {
    return s.year.isEmpty() ? QStringLiteral("The season") : QStringLiteral("The %1 season").arg(s.year);
}

QString SeasonKey::gamesLine(const Season& s) {
    return counted(s.homeGames, "home game", "home games") + QStringLiteral(" · ") +
           counted(s.awayGames, "away game", "away games") + QStringLiteral(" · ") +
           counted(s.offDays, "off day", "off days");
}

QString SeasonKey::gameLine(const char* which, const std::optional<Game>& g) {
    const QString label = QLatin1String(which) + QStringLiteral(": ");
    if (!g)
        return label + QStringLiteral("none in the schedule yet");
    // The opponent extends the phrase to "at home to X" or "away at X"; without one it ends at "at
    // home" or "away".
    QString where = g->home ? QStringLiteral("at home") : QStringLiteral("away");
    if (!g->opponent.isEmpty())
        where += (g->home ? QStringLiteral(" to ") : QStringLiteral(" at ")) + g->opponent;
    return label + dayOf(*g) + QStringLiteral(", ") + where;
}

QString SeasonKey::allStarLine(const Season& s) {
    const QString label = QStringLiteral("All-Star break: ");
    if (!s.allStarFrom)
        return label + QStringLiteral("not in the schedule");
    // The date alone can't tell a one-day break, since the same number may occur in two months, so
    // the month is compared as well.
    if (s.allStarFrom->date == s.allStarTo->date && s.allStarFrom->month == s.allStarTo->month)
        return label + dayOf(*s.allStarFrom);
    // Mon 13 – Thu 16 July: the month once, where both days share it.
    QString from = s.allStarFrom->weekday;
    if (!s.allStarFrom->date.isEmpty())
        from += u' ' + s.allStarFrom->date;
    // The first day names its month only when the break crosses into another one, as in "Mon 30
    // June – Wed 2 July".
    if (s.allStarFrom->month != s.allStarTo->month)
        from += u' ' + s.allStarFrom->month;
    return label + from + QStringLiteral(" – ") + dayOf(*s.allStarTo);
}

void SeasonKey::setUp() {
    // The completion holds only a weak pointer, so a read that ends after the clip is gone does
    // nothing and the pending read doesn't keep the clip alive.
    std::weak_ptr<stage::DisplayObject> weak = weak_from_this();
    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData, [weak](const shell::TeamData& doc) {
        if (const auto self = weak.lock())
            static_cast<SeasonKey*>(self.get())->onXMLFile(doc);
    });
}

void SeasonKey::onXMLFile(const shell::TeamData& data) {
    // The calendars' gate: with a home or away day that names no day symbol they stay as
    // designed, and so does their key.
    stage::SymbolLibrary& symbols = stage::Runtime::current().symbols();
    const QString home = data.attribute(u"Info/dayHome", u"myclass");
    const QString away = data.attribute(u"Info/dayAway", u"myclass");
    if (!MonthCalendar::isDaySymbol(symbols, home) || !MonthCalendar::isDaySymbol(symbols, away))
        return;

    // The club's own day squares, drawn over the designed ones, with their texts in its colours.
    const struct {
        const char* cell;
        // A reference to home or away above, so those strings must outlive this table.
        const QString& symbol;
        const char* colour;
        const char* texts[3];
    } games[] = {
        {"homeDay", home, "Info/homeColor", {"homeDate", "homeOpp", "homeTime"}},
        {"awayDay", away, "Info/awayColor", {"awayDate", "awayOpp", "awayTime"}},
    };
    for (const auto& g : games) {
        // A missing cell or a symbol that can't be created skips only the drawing; the texts below
        // still get their colour.
        if (const auto cell = child<stage::Container>(QLatin1String(g.cell)))
            if (auto drawn = symbols.create(g.symbol))
                cell->addChild(drawn);
        const quint32 colour = data.colour(QString::fromLatin1(g.colour));
        for (const char* name : g.texts)
            if (const auto text = child<stage::TextField>(QLatin1String(name)))
                text->setTextColor(colour);
    }

    // Reached only past the day symbol check, so the key and the lines change together or not at
    // all.
    const Season s = summarise(data);
    const struct {
        const char* name;
        QString text;
    } lines[] = {
        {"seasonTitle", titleLine(s)},
        {"seasonGames", gamesLine(s)},
        {"firstGame", gameLine("First game", s.first)},
        {"lastGame", gameLine("Last game", s.last)},
        {"allStarBreak", allStarLine(s)},
        {"seasonNote", s.notes},
    };
    // Empty text is written too: a file without a March note clears the designed seasonNote.
    for (const auto& l : lines)
        if (const auto text = child<stage::TextField>(QLatin1String(l.name)))
            text->setText(l.text);
}

} // namespace schedule
