/*
 * Sets only the calendars' x, from their index in monthNames().
 */
#include "schedule/MonthStrip.h"

namespace schedule {

const std::array<QString, 7>& PanelsTEAM_8::monthNames() {
    static const std::array<QString, 7> names = {
        QStringLiteral("marData"), QStringLiteral("aprData"), QStringLiteral("mayData"), QStringLiteral("junData"),
        QStringLiteral("julData"), QStringLiteral("augData"), QStringLiteral("sepData")};
    return names;
}

void PanelsTEAM_8::setUp() {
    const auto& names = monthNames();
    // March lands at 120, April at 920, September at 120 + 6 × 800 = 4920; a missing calendar
    // leaves its slot empty.
    for (size_t i = 0; i < names.size(); ++i)
        if (auto calendar = childByName(names[i]))
            calendar->setX(kFirstX + kPanelWidth * double(i));
}

} // namespace schedule
