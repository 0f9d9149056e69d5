#pragma once
// The schedule page: the club's season as a strip of seven month calendars, one month in view,
// paged by a swipe pager, jumped by the month bar, opened on the month the stored positions file
// names, and titled with the club's city in capitals and the club's away colour.

#include "stage/SwipePager.h"
#include "stage/Clip.h"

#include <memory>

namespace shell {
class TeamData;
}
namespace stage {
class TextField;
}

namespace schedule {

class ClippingWindow;

class mcTEAMmainLAD_7 : public stage::Clip {
public:
    // The window through which the strip is seen and pressed, at the page's (0, 0).
    static constexpr double kWindowWidth = 1024;
    static constexpr double kWindowHeight = 706;
    static constexpr int kMonths = 7; // March (panel 0) to September (panel 6)

    mcTEAMmainLAD_7();
    ~mcTEAMmainLAD_7() override;

    // Completion of the read of the stored positions file: the month the page opens on.
    void processCDXML(const shell::TeamData& positions);
    // Completion of the read of the stored team data file: the title.
    void onXMLFileCity(const shell::TeamData& data);
    // The month bar: the pointer came over a month's button.
    void onAprClick();
    void onMayClick();
    void onJunClick();
    void onJulClick();
    void onAugClick();
    void onSepClick();

    const stage::SwipePager& pager() const { return pager_; }
    std::shared_ptr<ClippingWindow> clippingWindow() const { return window_; }

protected:
    void setUp() override;

private:
    void jumpTo(int panel);

    std::shared_ptr<stage::DisplayObject> _container; // the month strip
    std::shared_ptr<stage::Clip> bottomNav;           // the month bar
    std::shared_ptr<stage::TextField> cityName;       // the title
    std::shared_ptr<ClippingWindow> window_;
    stage::SwipePager pager_;
};

} // namespace schedule
