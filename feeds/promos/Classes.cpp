/*
 * Registers the page class PROMO_101 and its list class Team1, each under a symbol name spelled
 * like the class.
 */
#include "feeds/promos/Classes.h"

#include "feeds/promos/PromoPage.h"
#include "feeds/promos/PromotionsList.h"
#include "stage/SymbolLibrary.h"

namespace feeds {

void registerPromosClasses(stage::SymbolLibrary& symbols) {
    symbols.registerClass<PROMO_101>(QStringLiteral("PROMO_101"));
    symbols.registerClass<Team1>(QStringLiteral("Team1"));
}

} // namespace feeds
