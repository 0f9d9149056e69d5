#include "photo/Classes.h"

#include "stage/SymbolLibrary.h"

namespace photo {

void registerClasses(stage::SymbolLibrary& /*symbols*/) {}

} // namespace photo
