#pragma once
// Binds every subsystem's code classes to their designed symbols, as the app does; the entry,
// the benchmarks and the whole-app tests share it.

namespace stage {
class SymbolLibrary;
}

namespace app {

void registerClasses(stage::SymbolLibrary& symbols);

} // namespace app
