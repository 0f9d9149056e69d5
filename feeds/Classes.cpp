/*
 * Binds the code classes of the ui, news, scores, standings and promos groups by passing one
 * symbol library to each group's own function.
 */
#include "feeds/Classes.h"

#include "feeds/news/Classes.h"
#include "feeds/promos/Classes.h"
#include "feeds/scores/Classes.h"
#include "feeds/standings/Classes.h"
#include "feeds/ui/Classes.h"

namespace feeds {

void registerClasses(stage::SymbolLibrary& symbols) {
    registerUiClasses(symbols);
    registerNewsClasses(symbols);
    registerScoresClasses(symbols);
    registerStandingsClasses(symbols);
    registerPromosClasses(symbols);
}

} // namespace feeds
