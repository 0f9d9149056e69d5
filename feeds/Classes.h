#pragma once
// Binds the feed pages' code classes to their designed symbols.

namespace stage {
class SymbolLibrary;
}

namespace feeds {

void registerClasses(stage::SymbolLibrary& symbols);

} // namespace feeds
