#pragma once
// A weather panel: the current conditions and a five-day forecast of one of the club's two
// places, on its face `Front`. The home ballpark's panel `Weather` and the spring-training
// site's `WeatherCBR` differ only in the location table they look the club up in.
//
// It fills itself at most once, from the one feed it downloads when it is built. A feed with no
// current condition or with fewer than five forecasts changes nothing at all.

#include "weather/WeatherClip.h"

#include <array>
#include <memory>
#include <optional>

namespace stage {
class Container;
}

namespace weather {

class WeatherPanel : public WeatherClip {
public:
    // The six icon holders, in the order they are filled, with their place on the face and the
    // rule that names each group's symbol in their own set.
    struct Holder {
        const char* name;
        double x, y;
        QString (*symbol)(int group);
    };
    static const std::array<Holder, 6>& holders();

    explicit WeatherPanel(LocationTable table) : WeatherClip(table) {}

    void loadData(const QString& text) override;

    const std::shared_ptr<stage::Clip>& front() const { return _front; }
    const std::optional<WeatherReport>& xmlData() const { return _xmlData; }

protected:
    void setUp() override;

private:
    void writeFields(const WeatherReport& r);
    void writeWeekdays(const WeatherReport& r);
    void showIcons(const WeatherReport& r);

    std::shared_ptr<stage::Clip> _front;
    std::optional<WeatherReport> _xmlData;
    std::array<std::shared_ptr<stage::Container>, 6> holders_;
};

// The home ballpark's panel.
class Weather : public WeatherPanel {
public:
    Weather() : WeatherPanel(homeLocation) {}
};

// The spring-training site's panel.
class WeatherCBR : public WeatherPanel {
public:
    WeatherCBR() : WeatherPanel(springLocation) {}
};

} // namespace weather
