/*
 * Ties symbol names to code classes, so that the symbol library builds the matching class for a
 * name.
 */
#include "photo/Classes.h"

#include "photo/CameraAction.h"
#include "photo/PhotoBooth.h"
#include "photo/Stamps.h"
#include "stage/SymbolLibrary.h"

namespace photo {

void registerClasses(stage::SymbolLibrary& symbols) {
    symbols.registerClass<funStuff_110>(funStuff_110::kSymbol);
    // These four names must match kStampClasses in PhotoBooth.cpp, which asks for them by text.
    symbols.registerClass<StampMc>(QStringLiteral("StampMc"));
    symbols.registerClass<StampMcPor>(QStringLiteral("StampMcPor"));
    symbols.registerClass<StampLAL>(QStringLiteral("StampLAL"));
    symbols.registerClass<StampLALpor>(QStringLiteral("StampLALpor"));
    symbols.registerClass<CameraAction_109>(CameraAction_109::kSymbol);
}

} // namespace photo
