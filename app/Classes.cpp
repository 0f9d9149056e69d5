/*
 * Passes the one symbol library by reference to the five subsystems in turn, shell first and photo
 * last, keeping nothing itself.
 */
#include "app/Classes.h"

#include "feeds/Classes.h"
#include "photo/Classes.h"
#include "schedule/Classes.h"
#include "shell/Classes.h"
#include "weather/Classes.h"

namespace app {

void registerClasses(stage::SymbolLibrary& symbols) {
    shell::registerClasses(symbols);
    schedule::registerClasses(symbols);
    feeds::registerClasses(symbols);
    weather::registerClasses(symbols);
    photo::registerClasses(symbols);
}

} // namespace app
