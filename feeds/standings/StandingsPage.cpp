#include "feeds/standings/StandingsPage.h"

namespace feeds {

void Standings_105::setUp() {
    _containerMLBst13 = childByName(QStringLiteral("_containerMLBst13"));
    if (!_containerMLBst13 || _containerMLBst13->parent() != this)
        return;
    // The strip takes its own presses, needs no work on a drag's ticks and settles with the
    // plain ease-out.
    stage::SwipePager::Config config;
    config.strip = _containerMLBst13;
    config.panelBounds = QRectF(0, 0, 800, 640);
    config.panelCount = kPanels;
    config.snap = stage::Transition::EaseOut;
    pager_.setUp(*this, std::move(config));
}

} // namespace feeds
