#pragma once
// The weather service's feed and the tables that go with it: the two location tables (team
// number to the service's location code), the request address, the reading of one feed document,
// the condition codes' icon groups and the weekday labels of the forecast rows.
//
// readWeatherFeed is a pure function of the document's text (or bytes) and the namespace URI: it
// touches no service, so it can be called on any input, hostile ones included, and gives either
// nothing (not XML) or the values, each as the text the document gives.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace weather {

// The location code of a club's home ballpark, and of its spring-training site, by team number;
// none for 0 (the whole league) and every number that names no club.
std::optional<QString> homeLocation(int teamNumber);
std::optional<QString> springLocation(int teamNumber);
using LocationTable = std::optional<QString> (*)(int teamNumber);

// The feed's address on the weather service: SERVICE/forecastrss/CODE_f.xml, the code inserted
// as it stands.
QString feedAddress(const QString& service, const QString& locationCode);

struct Forecast {
    QString code, high, low;
};

// What a panel or the badge takes from one feed. Texts are trimmed at both ends, except the
// condition codes and forecast 1's day, which are compared as written; a missing element or
// attribute is the empty text.
struct WeatherReport {
    QString title;                                 // channel/item/title
    QString city;                                  // location@city
    QString humidity, visibility, pressure, rising; // atmosphere
    QString sunrise, sunset;                       // astronomy
    QString chill, direction, speed;               // wind
    bool hasCondition = false;                     // a channel/item/condition exists
    QString code, temp, text;                      // of the first condition
    int forecastCount = 0;                         // channel/item/forecast elements
    std::array<Forecast, 5> forecasts;             // the first five (empty beyond the count)
    QString day;                                   // forecast 1's day
};

// channel, item and title are matched without a namespace; every other element by the weather
// namespace's URI, whatever prefix the document binds it to. Nothing when the text is not
// well-formed XML.
std::optional<WeatherReport> readWeatherFeed(const QString& text, const QString& namespaceUri);
std::optional<WeatherReport> readWeatherFeed(const QByteArray& utf8, const QString& namespaceUri);

// The icon group (1 to 17) of a condition code, matched as text exactly: "32" is group 2, while
// "032", " 32", "+32", "48" and "" are in none.
std::optional<int> iconGroup(QStringView code);

// The full names of the four days that follow forecast 1's day ("Sat" gives Sunday, Monday,
// Tuesday, Wednesday); none unless the day is exactly one of "Sun" ... "Sat".
std::optional<std::array<QString, 4>> followingWeekdays(QStringView day);

} // namespace weather
