/*
 * Ties five symbol names to the C++ classes that give them behaviour. Each string is spelled
 * exactly like its class, capitals included, so renaming a class leaves its symbol name as it was.
 */
#include "weather/Classes.h"

#include "stage/SymbolLibrary.h"
#include "weather/WeatherBtn.h"
#include "weather/WeatherPanel.h"
#include "weather/WeatherScroll.h"
#include "weather/WeatherSlide.h"

namespace weather {

void registerClasses(stage::SymbolLibrary& symbols) {
    symbols.registerClass<Weather>(QStringLiteral("Weather"));
    symbols.registerClass<WeatherCBR>(QStringLiteral("WeatherCBR"));
    symbols.registerClass<WeatherBtn>(QStringLiteral("WeatherBtn"));
    symbols.registerClass<weatherContent>(QStringLiteral("weatherContent"));
    symbols.registerClass<WeatherScroll>(QStringLiteral("WeatherScroll"));
}

} // namespace weather
