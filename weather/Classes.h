#pragma once
// Binds the weather code classes to their designed symbols.

namespace stage {
class SymbolLibrary;
}

namespace weather {

void registerClasses(stage::SymbolLibrary& symbols);

} // namespace weather
