// The weather feed's reader, with the icon group and weekday labels taken from what it read.
#define DUGBY_FUZZ_NO_SET_UP
#include "fuzz/Fuzzing.h"
#include "weather/WeatherFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto report = weather::readWeatherFeed(fuzzing::bytes(data, size),
                                                 QStringLiteral("http://xml.weather.yahoo.com/ns/rss/1.0"));
    if (!report)
        return 0;
    (void)weather::iconGroup(report->code);
    for (const auto& f : report->forecasts)
        (void)weather::iconGroup(f.code);
    (void)weather::followingWeekdays(report->day);
    return 0;
}
