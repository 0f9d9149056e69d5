/*
 * Passes the symbol library to KineticScrollArea, which registers its own kinds.
 */
#include "feeds/ui/Classes.h"

#include "feeds/ui/KineticScrollArea.h"
#include "stage/SymbolLibrary.h"

namespace feeds {

void registerUiClasses(stage::SymbolLibrary& symbols) {
    KineticScrollArea::registerKinds(symbols);
}

} // namespace feeds
