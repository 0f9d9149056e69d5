/*
 * Turns the two documents of the standings table into ordered pairs of field name and text,
 * touching no display object. Both readers take their names from two lists built once in division
 * and row order, so a record's place in the feed alone decides its row. The JSON reader stops at
 * the first record it cannot use and returns what it has; the XML reader gives a complete list or
 * nothing. Numbers pass through valueText, which picks between whole-number and shortest-decimal
 * text.
 */
#include "feeds/standings/StandingsFeed.h"

#include "platform/Json.h"
#include "shell/KeptReadings.h"
#include "shell/TeamData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace feeds::standings {

namespace {

// The order is the feed's record order; swapping two entries would put clubs under the wrong
// division, for the cells and the marks alike.
const char* const kDivisionPrefixes[kDivisions] = {"NLe", "NLc", "NLw", "ALe", "ALc", "ALw"};
const char* const kColumnParts[kColumns] = {"Team", "W", "L", "pct", "GB", "L10_", "Str"};
// The record keys of the first six columns, in column order; the seventh is the streak.
const char* const kColumnKeys[kColumns - 1] = {"first_name", "won",       "lost",
                                               "win_percentage", "games_back", "last_ten"};

bool usable(const QJsonValue& v) { return !v.isUndefined() && !v.isNull(); }

// The first character of a text, a pair of surrogates kept whole, in upper case.
QString upperInitial(const QString& s) {
    if (s.isEmpty())
        return {};
    const qsizetype n = s.size() > 1 && s[0].isHighSurrogate() && s[1].isLowSurrogate() ? 2 : 1;
    return s.first(n).toUpper();
}

// At most `length` units of a text, without leaving half a surrogate pair at the end.
QString leftUnits(const QString& s, qsizetype length) {
    if (s.size() <= length)
        return s;
    qsizetype n = length;
    // If the cut falls between the halves of a pair, the lone first half goes too, so the result
    // may be one unit shorter than asked.
    if (n > 0 && s[n - 1].isHighSurrogate())
        --n;
    return s.first(n);
}

} // namespace

const QString& dateLinePrefix() {
    static const QString prefix = QStringLiteral("Current as of, ");
    return prefix;
}

// A cell's index is division * 35 + (row - 1) * 7 + column, all but the row counted from 0.
// readStandingsFeed relies on this to find names by position.
const QStringList& cellNames() {
    static const QStringList names = [] {
        QStringList out;
        out.reserve(kRecords * kColumns);
        for (const char* division : kDivisionPrefixes)
            for (int row = 1; row <= kRowsPerDivision; ++row)
                for (const char* column : kColumnParts)
                    out << QLatin1String(division) + QLatin1String(column) + QString::number(row);
        return out;
    }();
    return names;
}

// Upper-casing the prefix turns "NLe" into "NLE1" to "NLE5". The loops match those of cellNames
// without the columns, so mark i belongs to the row of record i.
const QStringList& markNames() {
    static const QStringList names = [] {
        QStringList out;
        out.reserve(kRecords);
        for (const char* division : kDivisionPrefixes)
            for (int row = 1; row <= kRowsPerDivision; ++row)
                out << QLatin1String(division).toString().toUpper() + QString::number(row);
        return out;
    }();
    return names;
}

QString shortestDecimal(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    if (value == 0)
        return QStringLiteral("0"); // -0 included

    // The shortest digits that read back as the same double, as d.ddde±x.
    char buf[64];
    // The sign is put back later, so the digits are those of the absolute value. 64 bytes are
    // ample: the longest shortest form, 17 digits with point and exponent, takes 23, hence no
    // check of the error code.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string_view sci(buf, size_t(res.ptr - buf));
    const size_t e = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (sci[i] != '.')
            digits += sci[i];
    // atoi accepts the leading plus and zero of the exponent: "+01" gives 1, "-07" gives -7.
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    const int k = int(digits.size());
    // For 97 the digits are "97" and the exponent is 1, so n is 2 and no zeros are added. For 2.5
    // n is 1, which splits "25" into "2" and "5".
    const int n = exponent + 1; // the decimal point stands after n digits

    std::string out = value < 0 ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits + std::string(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n)) + '.' + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        // 0.25 has n = 0 and needs no zeros after the point; 0.000001 has n = -5 and gets five.
        out += "0." + std::string(size_t(-n), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1)
            out += '.' + digits.substr(1);
        out += exponent < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(exponent));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString valueText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // Beyond 2^53 a double skips whole numbers: 9007199254740993 would come out ending in 2,
        // so integers are printed from their 64-bit form.
        if (value.toVariant().typeId() == QMetaType::LongLong)
            return QString::number(value.toInteger());
        return shortestDecimal(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

std::optional<StandingsFill> readStandingsFeed(const QByteArray& utf8) {
    const auto doc = platform::parseJson(utf8);
    if (!doc || !doc->isObject())
        return std::nullopt;
    const QJsonObject top = doc->object();

    StandingsFill fill;
    const QJsonValue date = top.value(QLatin1String("standings_date"));
    fill.dateLine = leftUnits(dateLinePrefix() + (usable(date) ? valueText(date) : QString()), kDateLineLength);

    const QJsonValue standing = top.value(QLatin1String("standing"));
    if (!standing.isArray())
        return fill;
    const QJsonArray records = standing.toArray();
    const QStringList& cells = cellNames();
    fill.cells.reserve(size_t(cells.size()));
    // Both limits matter: a short feed leaves the later cells out of the fill, and a long one
    // cannot run past the name list.
    for (int n = 0; n < kRecords && n < records.size(); ++n) {
        const QJsonValue record = records.at(n);
        if (!record.isObject())
            return fill;
        const QJsonObject r = record.toObject();
        // The eighth record has n = 7, so first is 49; its column 2 is index 51, the name "NLcL3".
        const qsizetype first = qsizetype(n) * kColumns;
        for (int c = 0; c < kColumns - 1; ++c) {
            const QJsonValue v = r.value(QLatin1String(kColumnKeys[c]));
            // Returning here keeps the cells already pushed for this record, so a row can be
            // partly filled: without "lost", its Team and W are still set.
            if (!usable(v))
                return fill;
            fill.cells.push_back({cells[first + c], valueText(v)});
        }
        const QJsonValue type = r.value(QLatin1String("streak_type"));
        if (!type.isString())
            return fill;
        const QJsonValue total = r.value(QLatin1String("streak_total"));
        // A type of "win" with a total of 3 gives "W3".
        fill.cells.push_back({cells[first + kColumns - 1],
                              upperInitial(type.toString()) + (usable(total) ? valueText(total) : QString())});
    }
    return fill;
}

std::optional<StandingsFill> readStandingsFeed(const QString& text) {
    // The same feed again on every entry of the page.
    thread_local shell::KeptReadings<std::optional<StandingsFill>, 2> kept;
    return kept.get(text, {}, [&] { return readStandingsFeed(text.toUtf8()); });
}

std::optional<LegendFill> readLegend(const QString& xml) {
    const auto doc = shell::TeamData::parse(xml);
    if (!doc)
        return std::nullopt;
    LegendFill fill;
    fill.legend = doc->text(u"MLBstandings/info");
    fill.marks.reserve(size_t(markNames().size()));
    // Every mark gets an entry, empty or not, so applying the fill also clears marks left from an
    // earlier text.
    for (const QString& mark : markNames())
        fill.marks.push_back({mark, doc->text(QString(QStringLiteral("MLBstandings/") + mark.toLower()))});
    return fill;
}

} // namespace feeds::standings
