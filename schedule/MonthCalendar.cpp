#include "schedule/MonthCalendar.h"

#include "platform/Services.h"
#include "platform/Storage.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/Runtime.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

#include <QHash>
#include <QVarLengthArray>

#include <map>
#include <optional>
#include <vector>

namespace schedule {

namespace {

// The day symbols that have a fixed name; home and away days take the names the team data gives.
const QString kNonDay = QStringLiteral("NonDay");
const QString kOffDay = QStringLiteral("OffDay");

// The All-Star break's four days, each with its own symbol.
QString allStarSymbol(const QString& cell) {
    if (cell == u"mon3") return QStringLiteral("ASone");
    if (cell == u"tue3") return QStringLiteral("AStwo");
    if (cell == u"wed3") return QStringLiteral("ASthree");
    if (cell == u"thu3") return QStringLiteral("ASfour");
    return {};
}

} // namespace

// A team file names its home and away days among the symbols the art marks as day symbols. Any
// other name is a bad name, a page or a calendar above all: one in each day cell would build a
// whole page, with its own downloads, 42 times a month.
bool MonthCalendar::isDaySymbol(const stage::SymbolLibrary& symbols, const QString& name) {
    return !name.isEmpty() && symbols.role(name) == QLatin1String("day");
}

const std::array<QString, 7>& MonthCalendar::sections() {
    static const std::array<QString, 7> names = {
        QStringLiteral("march"), QStringLiteral("april"),  QStringLiteral("may"),      QStringLiteral("june"),
        QStringLiteral("july"),  QStringLiteral("august"), QStringLiteral("september")};
    return names;
}

const MonthCalendar::MonthValues& MonthCalendar::monthValues(const shell::TeamData& data, const QString& section) {
    // The values depend on the section's element alone (the first of its name) and the tree
    // below it, which no reader changes. The document read is kept with them, so no other
    // document's element can take its place while they are kept.
    struct Read {
        std::optional<shell::TeamData> document;
        QDomElement element;
        MonthValues values;
    };
    static std::map<QString, Read> reads; // a node stays where it is while others are added
    Read& read = reads[section];
    const QDomElement element = data.element(section);
    if (!element.isNull() && read.document && element == read.element)
        return read.values;
    // Each cell's five chains share their first two steps, so they are read in one walk below
    // them (a chain each, through the reads' memo, cost a fill of the start some 5 million
    // instructions).
    static constexpr QStringView kBelow[5] = {u"type", u"home/date", u"home/network", u"home/opponent", u"home/time"};
    const QStringList& cells = cellNames();
    MonthValues v;
    v.values.reserve(size_t(cells.size()));
    v.kinds.reserve(size_t(cells.size()));
    QVarLengthArray<QChar, 32> chain;
    for (const QString& cell : cells) {
        chain.clear();
        chain.append(section.constData(), section.size());
        chain.append(u'/');
        chain.append(cell.constData(), cell.size());
        std::array<QDomElement, 5> found;
        data.elements(QStringView(chain.constData(), chain.size()), kBelow, found);
        std::array<QString, 4> values;
        for (int i = 0; i < 4; ++i)
            values[size_t(i)] = shell::TeamData::text(found[size_t(i) + 1], u"");
        v.values.push_back(std::move(values));
        v.kinds.push_back(shell::TeamData::dayKind(found[0], section, cell));
    }
    read.values = std::move(v);
    read.element = element;
    if (element.isNull())
        read.document.reset(); // nothing to know it by: read again next time
    else
        read.document = data;
    return read.values;
}

const QStringList& MonthCalendar::cellNames() {
    static const QStringList names = [] {
        QStringList n;
        for (int week = 1; week <= 6; ++week)
            for (const char* day : {"sun", "mon", "tue", "wed", "thu", "fri", "sat"})
                n << QLatin1String(day) + QString::number(week);
        return n;
    }();
    return names;
}

MonthCalendar::MonthCalendar(QString section, QString headerLabel, bool hasNotes)
    : section_(std::move(section)), headerLabel_(std::move(headerLabel)), hasNotes_(hasNotes) {}

namespace {
struct PartLayout;
// Where the parts a fill sets lie among a calendar's children (below).
const PartLayout& partLayout(const stage::Container& calendar);
} // namespace

void MonthCalendar::setUp() {
    const auto& storage = platform::Services::current().storage;
    if (!storage)
        return;
    file = storage->url(platform::Folder::Storage, shell::files::kTeamData);
    if (file.isEmpty())
        return;
    // Found now, while the start's parse of the file runs on its own thread: the fill then
    // only checks them.
    partLayout(*this);
    // The read may complete after the calendar is gone (its page was left meanwhile).
    std::weak_ptr<DisplayObject> self = weak_from_this();
    storage->readText(file, [self](const QString& text) {
        if (auto me = std::static_pointer_cast<MonthCalendar>(self.lock()))
            me->onXMLFile(text);
    });
}

void MonthCalendar::onXMLFile(const QString& text) {
    const auto data = shell::TeamData::parse(text);
    if (!data)
        return;
    // Both symbols must exist before anything is set, even in a month without a day of their
    // kind: a club file naming no symbol leaves every calendar as designed.
    const stage::SymbolLibrary& symbols = stage::Runtime::current().symbols();
    const QString DefHome = data->attribute(u"Info/dayHome", u"myclass");
    if (!isDaySymbol(symbols, DefHome))
        return;
    const QString DefAway = data->attribute(u"Info/dayAway", u"myclass");
    if (!isDaySymbol(symbols, DefAway))
        return;
    fill(*data, DefHome, DefAway);
}

namespace {

// What a fill sets for each day cell, named once for every calendar: the cell's four text
// fields, in the order of their values (MonthCalendar::kDate ... kTime).
struct CellNames {
    QString cell;
    QString fields[4]; // dateH, tvH, oppH, timeH
};
constexpr const char* kFieldSuffixes[4] = {"dateH", "tvH", "oppH", "timeH"};

const std::vector<CellNames>& cellTable() {
    static const std::vector<CellNames> table = [] {
        std::vector<CellNames> t;
        for (const QString& cell : MonthCalendar::cellNames()) {
            CellNames c{cell, {}};
            for (int i = 0; i < 4; ++i)
                c.fields[i] = cell + QLatin1String(kFieldSuffixes[i]);
            t.push_back(std::move(c));
        }
        return t;
    }();
    return table;
}

// The parts a fill sets, each by a number of its own: for cell k, 5 k is its clip and 5 k + 1 +
// i its field i; then the header and the notes line.
constexpr int kCellParts = 5;
constexpr int kHeaderPart = 42 * kCellParts, kNotesPart = kHeaderPart + 1, kParts = kNotesPart + 1;

const QHash<QString, int>& partNumbers() {
    static const QHash<QString, int> numbers = [] {
        QHash<QString, int> n;
        const std::vector<CellNames>& cells = cellTable();
        for (int k = 0; k < int(cells.size()); ++k) {
            n.insert(cells[size_t(k)].cell, kCellParts * k);
            for (int i = 0; i < 4; ++i) n.insert(cells[size_t(k)].fields[i], kCellParts * k + 1 + i);
        }
        n.insert(QStringLiteral("header1"), kHeaderPart);
        n.insert(QStringLiteral("marchNotes"), kNotesPart);
        return n;
    }();
    return numbers;
}

stage::TextField* asTextField(stage::DisplayObject* o) {
    return o && o->type() == stage::DisplayObject::Type::Text ? static_cast<stage::TextField*>(o) : nullptr;
}

// (By its type: a cast that asks the class cost a fill some 60,000 instructions.)
stage::Container* asContainer(stage::DisplayObject* o) {
    using Type = stage::DisplayObject::Type;
    return o && (o->type() == Type::Clip || o->type() == Type::Container) ? static_cast<stage::Container*>(o) : nullptr;
}

} // namespace

namespace {

// Where a calendar's parts lie among its children: the same for every calendar built from one
// design, so the places last found by name for a class are taken again when each child still
// bears the name it bore then (the names compared, not looked up: the lookups of some 1,500 names
// cost each schedule fill about 190,000 instructions).
struct PartLayout {
    std::vector<QString> names;             // every child's name, in order
    std::vector<std::pair<int, int>> parts; // (child index, part number)
};

bool sameNames(const PartLayout& layout, const std::vector<stage::DisplayObjectPtr>& children) {
    if (layout.names.size() != children.size())
        return false;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->name() != layout.names[i])
            return false;
    return true;
}

const PartLayout& partLayout(const stage::Container& calendar) {
    static QHash<QString, PartLayout> layouts; // by class name
    PartLayout& layout = layouts[calendar.className()];
    const auto& kids = calendar.children();
    if (sameNames(layout, kids))
        return layout;
    // The first of a name is the one set.
    layout = {};
    const QHash<QString, int>& numbers = partNumbers();
    std::array<bool, kParts> found{};
    for (size_t i = 0; i < kids.size(); ++i) {
        layout.names.push_back(kids[i]->name());
        const auto n = numbers.constFind(kids[i]->name());
        if (n != numbers.cend() && !found[size_t(*n)]) {
            found[size_t(*n)] = true;
            layout.parts.emplace_back(int(i), *n);
        }
    }
    return layout;
}

} // namespace

void MonthCalendar::fill(const shell::TeamData& data, const QString& DefHome, const QString& DefAway) {
    // The calendar's own parts that the fill sets, as its children stand now.
    std::array<stage::DisplayObject*, kParts> parts{};
    for (const auto& [child, part] : partLayout(*this).parts)
        parts[size_t(part)] = children()[size_t(child)].get();
    auto setText = [](stage::TextField* field, const QString& text) {
        if (field)
            field->setText(text);
    };

    // Header.
    const QString headerData = section_ + QStringLiteral("/headerData/");
    stage::Container* label = nullptr;
    if (auto* header = asContainer(parts[kHeaderPart]))
        label = header->child<stage::Container>(headerLabel_).get();
    if (label) {
        setText(label->child<stage::TextField>(QStringLiteral("month1")).get(), data.text(headerData + QStringLiteral("month")));
        setText(label->child<stage::TextField>(QStringLiteral("year1")).get(), data.text(headerData + QStringLiteral("year")));
    }
    if (hasNotes_)
        setText(asTextField(parts[kNotesPart]), data.text(headerData + QStringLiteral("notes")));

    // Every cell's four texts, whatever its kind, before any symbol is drawn.
    const std::vector<CellNames>& cells = cellTable();
    const MonthValues& month = monthValues(data, section_);
    for (size_t k = 0; k < cells.size(); ++k)
        for (int i = 0; i < 4; ++i)
            setText(asTextField(parts[kCellParts * k + 1 + size_t(i)]), month.values[k][size_t(i)]);

    // Then each cell's symbol, a new one on top of what the cell clip holds, and the club colour
    // of game days (each colour read once: every game day of its kind takes the same).
    std::optional<quint32> homeColour, awayColour;
    stage::SymbolLibrary& symbols = stage::Runtime::current().symbols();
    for (size_t k = 0; k < cells.size(); ++k) {
        const CellNames& c = cells[k];
        const std::optional<shell::DayKind> my_mc = month.kinds[k];
        if (!my_mc)
            continue;
        QString symbol;
        std::optional<quint32>* colour = nullptr; // the colour of a game day's texts
        const char16_t* colourPath = nullptr;
        switch (*my_mc) {
        case shell::DayKind::NoDay: symbol = kNonDay; break;
        case shell::DayKind::HomeGame: symbol = DefHome; colour = &homeColour; colourPath = u"Info/homeColor"; break;
        case shell::DayKind::AwayGame: symbol = DefAway; colour = &awayColour; colourPath = u"Info/awayColor"; break;
        case shell::DayKind::OffDay: symbol = kOffDay; break;
        case shell::DayKind::AllStarBreak: symbol = allStarSymbol(c.cell); break;
        }
        auto* cellClip = asContainer(parts[kCellParts * k]);
        if (cellClip && !symbol.isEmpty())
            if (auto drawn = symbols.create(symbol))
                cellClip->addChild(drawn);
        if (!colour)
            continue;
        if (!*colour)
            *colour = data.colour(colourPath);
        for (const int i : {1, 2, 3, 0}) // tvH, oppH, timeH, dateH
            if (auto* field = asTextField(parts[kCellParts * k + 1 + size_t(i)]))
                field->setTextColor(**colour);
    }
}

} // namespace schedule
