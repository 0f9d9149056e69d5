#include "feeds/ui/Classes.h"

#include "stage/SymbolLibrary.h"

namespace feeds {

void registerUiClasses(stage::SymbolLibrary& /*symbols*/) {}

} // namespace feeds
