/*
 * Turns a team number into a location code and address, and a feed's text into a WeatherReport of
 * plain strings. Reading fails only when the text doesn't parse; absent elements show up as empty
 * strings, a false hasCondition or a low forecastCount, which callers test before using the
 * report. The condition code and first day stay untrimmed because iconGroup and followingWeekdays
 * match them exactly.
 */
#include "weather/WeatherFeed.h"

#include "platform/Xml.h"
#include "shell/KeptReadings.h"

#include <QHash>

namespace weather {

namespace {

// Team numbers 1 to 30, in the clubs' one order.
constexpr std::array<const char*, 30> kHome = {
    "10451", "21201", "90012", "02215", "33705", "CAXX0504", "48201", "44115", "64129", "55403",
    "60616", "94621", "76011", "92806", "98104", "77002",    "30315", "20003", "11368", "19148",
    "33125", "63102", "15212", "45202", "53214", "60613",    "85004", "94107", "92101", "80205",
};
// Same team order as kHome, so an entry must keep its place. Codes repeat here, as "85031" does
// for teams 3, 11 and 25, so a code can't be traced back to one team.
constexpr std::array<const char*, 30> kSpring = {
    "33614", "34237", "85031", "33913", "33948", "34698", "33805", "85338", "85374", "33912",
    "85031", "85008", "85374", "85282", "85382", "34744", "34747", "32940", "34986", "33765",
    "33458", "33458", "34205", "85338", "85031", "85201", "85258", "85251", "85382", "85258",
};

// Team numbers start at 1 and array indexes at 0: team 4 reads table[3], which is "02215" in
// kHome. The range test comes first because 0 would otherwise wrap to a huge index.
std::optional<QString> row(const std::array<const char*, 30>& table, int teamNumber) {
    if (teamNumber < 1 || teamNumber > int(table.size()))
        return std::nullopt;
    return QString::fromLatin1(table[size_t(teamNumber - 1)]);
}

// Built once, on first use. The position of a list decides its group: 32 stands in the second
// list, so it gets g = 1 and group 2. Moving or inserting a list renumbers the groups, and with
// them the icon symbols. Keys are kept as text so that lookups compare spelling, not numeric
// value.
const QHash<QString, int>& groups() {
    static const QHash<QString, int> table = [] {
        const std::array<std::initializer_list<int>, 17> codes = {{
            {28, 44}, {32, 36}, {24, 25}, {0, 1, 2}, {19, 20, 21, 22, 23}, {41, 42, 43, 46},
            {3, 4, 37, 38, 39, 45, 47}, {31}, {27}, {5, 6, 7, 35}, {8, 13, 14, 15, 16, 17, 18},
            {9, 11, 12, 40}, {3200}, {10}, {29, 33}, {30, 34}, {26},
        }};
        QHash<QString, int> t;
        for (size_t g = 0; g < codes.size(); ++g)
            for (int code : codes[g])
                t.insert(QString::number(code), int(g) + 1);
        return t;
    }();
    return table;
}

} // namespace

std::optional<QString> homeLocation(int teamNumber) { return row(kHome, teamNumber); }
std::optional<QString> springLocation(int teamNumber) { return row(kSpring, teamNumber); }

QString feedAddress(const QString& service, const QString& locationCode) {
    return service + QStringLiteral("/forecastrss/") + locationCode + QStringLiteral("_f.xml");
}

namespace {

std::optional<WeatherReport> readFeed(const QString& text, const QString& ns) {
    const auto doc = platform::XmlDocument::parse(text);
    if (!doc)
        return std::nullopt;
    const QString none;
    const platform::XmlNode channel = doc->root().childNS(none, QStringLiteral("channel"));
    const platform::XmlNode item = channel.childNS(none, QStringLiteral("item"));
    auto weather = [&](const platform::XmlNode& parent, const char* name) {
        return parent.childNS(ns, QLatin1String(name));
    };
    auto value = [](const platform::XmlNode& e, const char* attribute) {
        return e.attribute(QLatin1String(attribute)).trimmed();
    };

    WeatherReport r;
    r.title = item.childNS(none, QStringLiteral("title")).text().trimmed();
    r.city = value(weather(channel, "location"), "city");
    const auto atmosphere = weather(channel, "atmosphere");
    r.humidity = value(atmosphere, "humidity");
    r.visibility = value(atmosphere, "visibility");
    r.pressure = value(atmosphere, "pressure");
    r.rising = value(atmosphere, "rising");
    const auto astronomy = weather(channel, "astronomy");
    r.sunrise = value(astronomy, "sunrise");
    r.sunset = value(astronomy, "sunset");
    const auto wind = weather(channel, "wind");
    r.chill = value(wind, "chill");
    r.direction = value(wind, "direction");
    r.speed = value(wind, "speed");

    const auto condition = weather(item, "condition");
    r.hasCondition = !condition.isNull();
    // Left untrimmed, unlike temp and text: " 32" has to stay different from "32" for iconGroup.
    r.code = condition.attribute(QStringLiteral("code"));
    r.temp = value(condition, "temp");
    r.text = value(condition, "text");

    const auto forecasts = item.childrenNS(ns, QStringLiteral("forecast"));
    r.forecastCount = int(forecasts.size());
    // Both limits are needed. With seven forecasts, forecastCount is 7 but five are stored; with
    // two, entries 2 to 4 keep their empty strings.
    for (size_t i = 0; i < r.forecasts.size() && i < size_t(forecasts.size()); ++i) {
        const auto& f = forecasts[qsizetype(i)];
        r.forecasts[i] = {f.attribute(QStringLiteral("code")), value(f, "high"), value(f, "low")};
    }
    // first() must not be called on an empty list; without forecasts the day stays empty and
    // followingWeekdays finds no match.
    if (!forecasts.isEmpty())
        r.day = forecasts.first().attribute(QStringLiteral("day"));
    return r;
}

} // namespace

// The namespace is part of the lookup along with the text, since the same document reads
// differently under another URI. The store is per thread, so threads share no readings through it.
std::optional<WeatherReport> readWeatherFeed(const QString& text, const QString& ns) {
    // The badge and the pop-up's two panels are given the same few feeds.
    thread_local shell::KeptReadings<std::optional<WeatherReport>, 4> kept;
    return kept.get(text, ns, [&] { return readFeed(text, ns); });
}

std::optional<WeatherReport> readWeatherFeed(const QByteArray& utf8, const QString& ns) {
    return readWeatherFeed(QString::fromUtf8(utf8), ns);
}

std::optional<int> iconGroup(QStringView code) {
    const auto it = groups().constFind(code.toString());
    if (it == groups().constEnd())
        return std::nullopt;
    return *it;
}

// The modulo carries the count past Saturday: "Fri" is p = 5, so the indexes are 6, 0, 1 and 2,
// giving Saturday, Sunday, Monday and Tuesday.
std::optional<std::array<QString, 4>> followingWeekdays(QStringView day) {
    static const char* const kShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kFull[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int p = 0; p < 7; ++p) {
        if (day != QLatin1String(kShort[p]))
            continue;
        std::array<QString, 4> names;
        for (int k = 0; k < 4; ++k)
            names[size_t(k)] = QLatin1String(kFull[(p + 1 + k) % 7]);
        return names;
    }
    return std::nullopt;
}

} // namespace weather
