#pragma once
// Binds the photo booth's code classes to their designed symbols.

namespace stage {
class SymbolLibrary;
}

namespace photo {

void registerClasses(stage::SymbolLibrary& symbols);

} // namespace photo
