#include "feeds/news/Classes.h"

#include "stage/SymbolLibrary.h"

namespace feeds {

void registerNewsClasses(stage::SymbolLibrary& /*symbols*/) {}

} // namespace feeds
