/*
 * Shows one icon for the current weather. Set-up creates the widget, starts the team data read and
 * places an empty holder in the widget; the base class later hands the downloaded text to
 * loadData, which swaps the holder's content for the icon of the condition's group.
 */
#include "weather/WeatherBtn.h"

#include "stage/Runtime.h"
#include "stage/SymbolLibrary.h"

namespace weather {

QString WeatherBtn::iconSymbol(int group) { return QStringLiteral("Weatherbtn") + QString::number(group); }

void WeatherBtn::setUp() {
    stage::SymbolLibrary& symbols = stage::Runtime::current().symbols();
    _weatherwidget = std::dynamic_pointer_cast<stage::Clip>(symbols.create(QStringLiteral("weatherWidget")));
    readTeamData();
    _weatherToday = std::make_shared<stage::Container>();
    _weatherToday->setName(QStringLiteral("_weatherToday"));
    // Without its widget the badge has nowhere to show an icon.
    if (!_weatherwidget)
        return;
    _weatherwidget->setName(QStringLiteral("_weatherwidget"));
    addChild(_weatherwidget);
    _weatherwidget->setPosition(0, 0);
    _weatherwidget->addChild(_weatherToday);
    _weatherToday->setPosition(kHolderX, kHolderY);
    _weatherToday->setScaleX(1);
    _weatherToday->setScaleY(1);
}

// A feed refused by the first test leaves the holder as it was. Past that test the holder is
// emptied before the group is looked up, so a code without a group clears the badge.
void WeatherBtn::loadData(const QString& text) {
    _xmlData = readWeatherFeed(text, weatherNamespace());
    if (!_xmlData || !_xmlData->hasCondition || _xmlData->forecastCount < 1)
        return;
    _weatherToday->removeAllChildren();
    const auto group = iconGroup(_xmlData->code);
    if (!group)
        return;
    if (auto icon = stage::Runtime::current().symbols().create(iconSymbol(*group))) {
        _weatherToday->addChild(icon);
        icon->setPosition(0, 0);
        _weatherToday->setScaleX(1);
        _weatherToday->setScaleY(1);
    }
}

} // namespace weather
