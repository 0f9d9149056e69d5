#include "feeds/promos/Classes.h"

#include "stage/SymbolLibrary.h"

namespace feeds {

void registerPromosClasses(stage::SymbolLibrary& /*symbols*/) {}

} // namespace feeds
