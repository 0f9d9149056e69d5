#pragma once
// The weather badge in the schedule page's weather button: the icon of the current condition at
// the club's home ballpark, over the widget `weatherWidget`. It takes the same feed as the home
// ballpark's panel but shows nothing of it but the current condition's icon group, and it takes
// no touch of its own (a press on it is the button's).

#include "weather/WeatherClip.h"

#include <memory>
#include <optional>

namespace stage {
class Container;
}

namespace weather {

class WeatherBtn : public WeatherClip {
public:
    // The holder's place in the widget's units.
    static constexpr double kHolderX = 550;
    static constexpr double kHolderY = 75;
    // The badge icon of group N (1 to 17), N written without a leading zero.
    static QString iconSymbol(int group);

    WeatherBtn() : WeatherClip(homeLocation) {}

    void loadData(const QString& text) override;

    const std::shared_ptr<stage::Clip>& widget() const { return _weatherwidget; }
    const std::shared_ptr<stage::Container>& holder() const { return _weatherToday; }

protected:
    void setUp() override;

private:
    std::shared_ptr<stage::Clip> _weatherwidget;
    std::shared_ptr<stage::Container> _weatherToday;
    std::optional<WeatherReport> _xmlData;
};

} // namespace weather
