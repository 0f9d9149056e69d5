#pragma once
// `WeatherScroll`: the ballpark weather's scroll page, over the weather pop-up's content
// `weatherContent`, through a 640 x 940 mask, following screen resizes.

#include "shell/ScrollPage.h"

namespace weather {

class WeatherScroll : public shell::ScrollPage {
public:
    WeatherScroll();
};

} // namespace weather
