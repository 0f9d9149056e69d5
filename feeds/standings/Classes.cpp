/*
 * Ties the standings table, page and button classes to symbols through string names that equal the
 * class names, so renaming a symbol means changing its string here.
 */
#include "feeds/standings/Classes.h"

#include "feeds/standings/StandingsButton.h"
#include "feeds/standings/StandingsPage.h"
#include "feeds/standings/StandingsTable.h"
#include "stage/SymbolLibrary.h"

namespace feeds {

void registerStandingsClasses(stage::SymbolLibrary& symbols) {
    symbols.registerClass<MLBstandings_107>(QStringLiteral("MLBstandings_107"));
    symbols.registerClass<Standings_105>(QStringLiteral("Standings_105"));
    symbols.registerClass<StandingsBTN_145>(QStringLiteral("StandingsBTN_145"));
}

} // namespace feeds
