#pragma once
// The month strip's content: the seven month calendars side by side, March to September, one
// panel width apart, so that the schedule page shows month i with the strip at x −800 × i and
// that month's calendar then stands at x 120 of the page. The layout is the same for every club;
// the calendars' heights are the design's.

#include "stage/Clip.h"

#include <QString>

#include <array>

namespace schedule {

class PanelsTEAM_8 : public stage::Clip {
public:
    // The calendars' instance names, March (panel 0) to September (panel 6).
    static const std::array<QString, 7>& monthNames();
    static constexpr double kFirstX = 120;
    static constexpr double kPanelWidth = 800;

protected:
    void setUp() override;
};

} // namespace schedule
