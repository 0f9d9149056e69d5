#pragma once
// Binds the code classes of the standings page and button to their designed symbols.

namespace stage {
class SymbolLibrary;
}

namespace feeds {

void registerStandingsClasses(stage::SymbolLibrary& symbols);

} // namespace feeds
