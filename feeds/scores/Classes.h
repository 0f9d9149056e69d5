#pragma once
// Binds the code classes of the scores page to their designed symbols.

namespace stage {
class SymbolLibrary;
}

namespace feeds {

void registerScoresClasses(stage::SymbolLibrary& symbols);

} // namespace feeds
