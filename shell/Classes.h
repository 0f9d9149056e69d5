#pragma once
// Binds the app shell's code classes to their designed symbols.

namespace stage {
class SymbolLibrary;
}

namespace shell {

void registerClasses(stage::SymbolLibrary& symbols);

} // namespace shell
