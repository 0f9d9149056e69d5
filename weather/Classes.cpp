#include "weather/Classes.h"

#include "stage/SymbolLibrary.h"

namespace weather {

void registerClasses(stage::SymbolLibrary& /*symbols*/) {}

} // namespace weather
