#pragma once
// Binds the code classes of the scroll components that feed pages share to their designed symbols.

namespace stage {
class SymbolLibrary;
}

namespace feeds {

void registerUiClasses(stage::SymbolLibrary& symbols);

} // namespace feeds
