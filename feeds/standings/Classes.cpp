#include "feeds/standings/Classes.h"

#include "stage/SymbolLibrary.h"

namespace feeds {

void registerStandingsClasses(stage::SymbolLibrary& /*symbols*/) {}

} // namespace feeds
