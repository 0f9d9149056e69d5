/*
 * Fills a panel's face from one report. Set-up creates the face, starts the team data read and
 * adds six empty icon holders; loadData later checks the report as a whole and then writes the
 * texts, the weekday names and the icons. The holder table is shared by set-up and showIcons, so
 * its order ties together positions, symbol names and condition codes.
 */
#include "weather/WeatherPanel.h"

#include "stage/Runtime.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

namespace weather {

namespace {

QString twoDigits(int group) { return QStringLiteral("%1").arg(group, 2, 10, QLatin1Char('0')); }

const QString kDegree = QStringLiteral("\u00B0");

} // namespace

// For group 3 the six rules give Weather03, Weather03T, Weather0303, Weather303, Weather403 and
// Weather503. The entry order must match the codes array in showIcons, which pairs the two by
// index.
const std::array<WeatherPanel::Holder, 6>& WeatherPanel::holders() {
    static const std::array<Holder, 6> table = {{
        {"_weatherToday", 160, 270, [](int g) { return QStringLiteral("Weather") + twoDigits(g); }},
        {"_weatherTodayNow", 320, 418, [](int g) { return QStringLiteral("Weather") + twoDigits(g) + u'T'; }},
        {"_weatherTomorrow", 320, 492, [](int g) { return QStringLiteral("Weather") + twoDigits(g) + twoDigits(g); }},
        {"_weatherDay3", 320, 569, [](int g) { return QStringLiteral("Weather3") + twoDigits(g); }},
        {"_weatherDay4", 320, 646, [](int g) { return QStringLiteral("Weather4") + twoDigits(g); }},
        {"_weatherDay5", 320, 723, [](int g) { return QStringLiteral("Weather5") + twoDigits(g); }},
    }};
    return table;
}

void WeatherPanel::setUp() {
    stage::SymbolLibrary& symbols = stage::Runtime::current().symbols();
    _front = std::dynamic_pointer_cast<stage::Clip>(symbols.create(QStringLiteral("Front")));
    readTeamData();
    if (!_front)
        return;
    _front->setName(QStringLiteral("_front"));
    addChild(_front);
    _front->setPosition(0, 0);
    for (size_t i = 0; i < holders_.size(); ++i) {
        auto holder = std::make_shared<stage::Container>();
        holder->setName(QLatin1String(holders()[i].name));
        _front->addChild(holder);
        holder->setPosition(holders()[i].x, holders()[i].y);
        holders_[i] = holder;
    }
}

// These tests protect the steps below: five forecasts mean that f[0] to f[4] hold real entries,
// and a face means that set-up got as far as creating the holders, which showIcons dereferences
// unchecked.
void WeatherPanel::loadData(const QString& text) {
    _xmlData = readWeatherFeed(text, weatherNamespace());
    if (!_xmlData || !_xmlData->hasCondition || _xmlData->forecastCount < 5 || !_front)
        return;
    writeFields(*_xmlData);
    writeWeekdays(*_xmlData);
    showIcons(*_xmlData);
}

// Forecast 0 goes to max and min, forecast 1 to maxt and mint, and forecasts 2 to 4 to the fields
// numbered 3 to 5. A name without a text field on the face is skipped, and the others are still
// written.
void WeatherPanel::writeFields(const WeatherReport& r) {
    const auto& f = r.forecasts;
    const std::pair<const char*, QString> fields[] = {
        {"title", r.title},
        {"provincia", r.city + QStringLiteral(" Weather")},
        {"temp", r.temp + kDegree},
        {"condition", r.text},
        {"max", f[0].high + kDegree}, {"min", f[0].low + kDegree},
        {"maxt", f[1].high + kDegree}, {"mint", f[1].low + kDegree},
        {"max3", f[2].high + kDegree}, {"min3", f[2].low + kDegree},
        {"max4", f[3].high + kDegree}, {"min4", f[3].low + kDegree},
        {"max5", f[4].high + kDegree}, {"min5", f[4].low + kDegree},
        {"humedad", r.humidity},
        {"visibility", r.visibility},
        {"pressure", r.pressure},
        {"rising", r.rising},
        {"sunrise", r.sunrise},
        {"sunset", r.sunset},
        {"windchill", r.chill},
        {"direction", r.direction},
        {"speed", r.speed},
    };
    for (const auto& [name, value] : fields)
        if (auto field = _front->child<stage::TextField>(QLatin1String(name)))
            field->setText(value);
}

// The labels start one day after the first forecast: if its day is "Mon", tomorrow becomes Tuesday
// and day5 becomes Friday. An unrecognised day leaves all four labels untouched.
void WeatherPanel::writeWeekdays(const WeatherReport& r) {
    const auto names = followingWeekdays(r.day);
    if (!names)
        return;
    const char* labels[] = {"tomorrow", "day3", "day4", "day5"};
    for (size_t i = 0; i < names->size(); ++i)
        if (auto field = _front->child<stage::TextField>(QLatin1String(labels[i])))
            field->setText((*names)[i]);
}

void WeatherPanel::showIcons(const WeatherReport& r) {
    stage::SymbolLibrary& symbols = stage::Runtime::current().symbols();
    // The first holder takes the current condition and the second the first forecast, so the two
    // can show different icons for the same day.
    const QString codes[] = {r.code, r.forecasts[0].code, r.forecasts[1].code,
                             r.forecasts[2].code, r.forecasts[3].code, r.forecasts[4].code};
    for (size_t i = 0; i < holders_.size(); ++i) {
        stage::Container& holder = *holders_[i];
        // Emptied before the lookup, so a code without a group leaves this holder blank while the
        // loop goes on to the rest.
        holder.removeAllChildren();
        const auto group = iconGroup(codes[i]);
        if (!group)
            continue;
        if (auto icon = symbols.create(holders()[i].symbol(*group))) {
            holder.addChild(icon);
            icon->setPosition(0, 0);
            icon->setScaleX(1);
            icon->setScaleY(1);
        }
    }
}

} // namespace weather
