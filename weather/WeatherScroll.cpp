/*
 * Passes its content symbol and page settings to ScrollPage, which does the work.
 */
#include "weather/WeatherScroll.h"

namespace weather {

WeatherScroll::WeatherScroll() : ScrollPage({QStringLiteral("weatherContent"), 940, false, true, 2}) {}

} // namespace weather
