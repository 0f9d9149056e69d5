/*
 * Gives Schedule its scroll settings at construction and binds the class to the symbol name it is
 * built from.
 */
#include "schedule/ScheduleScroll.h"

#include "stage/SymbolLibrary.h"

namespace schedule {

Schedule::Schedule()
    : ScrollPage({QStringLiteral("fixtContent"), 880, false, true, 2, stage::TouchScroll::BitmapMode::Strong}) {}

void registerScrollClasses(stage::SymbolLibrary& symbols) {
    symbols.registerClass<Schedule>(QStringLiteral("Schedule"));
}

} // namespace schedule
