#pragma once
// Binds the code classes of the news page to their designed symbols.

namespace stage {
class SymbolLibrary;
}

namespace feeds {

void registerNewsClasses(stage::SymbolLibrary& symbols);

} // namespace feeds
