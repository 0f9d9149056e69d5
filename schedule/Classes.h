#pragma once
// Binds the schedule's code classes to their designed symbols.

namespace stage {
class SymbolLibrary;
}

namespace schedule {

void registerClasses(stage::SymbolLibrary& symbols);

} // namespace schedule
