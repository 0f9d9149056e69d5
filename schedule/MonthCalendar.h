#pragma once
// A month of the club's season: a header with the month and year, and a grid of 42 day cells
// (six weeks, Sunday first) whose texts and day symbols come from the month's section of the
// stored team data file. The seven months share this one class; each differs only in the section
// it reads, the name of its header label clip and, for March, the notes line.
//
// The calendar fills itself once, when its read of the stored file completes, and only sets and
// adds: a calendar built later starts again from its designed look.

#include "shell/TeamData.h"
#include "stage/Clip.h"

#include <QString>
#include <QUrl>

#include <array>
#include <optional>
#include <vector>

namespace stage {
class SymbolLibrary;
}

namespace schedule {

class MonthCalendar : public stage::Clip {
public:
    // The names of the 42 day cells in the order every pass of the fill visits them: week by
    // week, and within a week from Sunday to Saturday (sun1, mon1, ... sat1, sun2, ... sat6).
    static const QStringList& cellNames();
    // The month sections of the team data file, March to September.
    static const std::array<QString, 7>& sections();
    // The order of one day cell's values, the texts of the chains below a month's section
    // "june/sun1/home/date", ".../network", ".../opponent", ".../time".
    static constexpr int kDate = 0, kNetwork = 1, kOpponent = 2, kTime = 3;
    // What a document's month section gives its cells, by the reading rules: each cell's four
    // values (in that order) and its kind (dayKind), in cellNames() order.
    struct MonthValues {
        std::vector<std::array<QString, 4>> values;
        std::vector<std::optional<shell::DayKind>> kinds;
    };
    // Read once for each document and section: every entry of the page reads the same kept
    // document again, and the season key reads what the calendars read. Valid until the next
    // call for the same section.
    static const MonthValues& monthValues(const shell::TeamData& data, const QString& section);
    // Whether a team data file may name the symbol for its home or away days: only symbols the
    // art marks as day symbols.
    static bool isDaySymbol(const stage::SymbolLibrary& symbols, const QString& name);

    // The month section read, the header label clip inside header1, and whether the month has a
    // notes line (marchNotes).
    MonthCalendar(QString section, QString headerLabel, bool hasNotes);

    const QString& section() const { return section_; }

    // Completion of the read of the stored team data file: fills the calendar from its text.
    void onXMLFile(const QString& text);

protected:
    void setUp() override;

private:
    void fill(const shell::TeamData& data, const QString& DefHome, const QString& DefAway);

    QString section_;
    QString headerLabel_;
    bool hasNotes_;
    QUrl file; // data/currentMLB.xml in the storage folder
};

class marTEAM_29 : public MonthCalendar {
public:
    marTEAM_29() : MonthCalendar(QStringLiteral("march"), QStringLiteral("marLB"), true) {}
};
class aprTEAM_9 : public MonthCalendar {
public:
    aprTEAM_9() : MonthCalendar(QStringLiteral("april"), QStringLiteral("aprLB"), false) {}
};
class mayTEAM_14 : public MonthCalendar {
public:
    mayTEAM_14() : MonthCalendar(QStringLiteral("may"), QStringLiteral("mayLB"), false) {}
};
class juneTEAM_17 : public MonthCalendar {
public:
    juneTEAM_17() : MonthCalendar(QStringLiteral("june"), QStringLiteral("junLB"), false) {}
};
// July's All-Star break days are a kind of day the team data rules give in July only.
class julyTEAM_20 : public MonthCalendar {
public:
    julyTEAM_20() : MonthCalendar(QStringLiteral("july"), QStringLiteral("julLB"), false) {}
};
class augTEAM_23 : public MonthCalendar {
public:
    augTEAM_23() : MonthCalendar(QStringLiteral("august"), QStringLiteral("augLB"), false) {}
};
class septTEAM_26 : public MonthCalendar {
public:
    septTEAM_26() : MonthCalendar(QStringLiteral("september"), QStringLiteral("sepLB"), false) {}
};

} // namespace schedule
