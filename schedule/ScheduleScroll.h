#pragma once
// `Schedule`: the season schedule's scroll page, over the designed clip `fixtContent` (the key
// to the calendar's days and the season at a glance, SeasonKey), through a 640 x 880 mask, kept
// on whole units (the content is pictures and text), following screen resizes. The schedule page
// lays it out under its month bar.

#include "shell/ScrollPage.h"

namespace stage {
class SymbolLibrary;
}

namespace schedule {

class Schedule : public shell::ScrollPage {
public:
    Schedule();
};

// Binds Schedule to its symbol.
void registerScrollClasses(stage::SymbolLibrary& symbols);

} // namespace schedule
