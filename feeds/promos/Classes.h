#pragma once
// Binds the code classes of the promotions page to their designed symbols.

namespace stage {
class SymbolLibrary;
}

namespace feeds {

void registerPromosClasses(stage::SymbolLibrary& symbols);

} // namespace feeds
