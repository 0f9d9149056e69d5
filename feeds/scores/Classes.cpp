#include "feeds/scores/Classes.h"

#include "stage/SymbolLibrary.h"

namespace feeds {

void registerScoresClasses(stage::SymbolLibrary& /*symbols*/) {}

} // namespace feeds
