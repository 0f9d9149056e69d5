#include "shell/Classes.h"

#include "shell/RootTimeline.h"
#include "stage/SymbolLibrary.h"

namespace shell {

void registerClasses(stage::SymbolLibrary& symbols) {
    symbols.registerClass<RootTimeline>(RootTimeline::kSymbol);
}

} // namespace shell
