/*
 * Registers the four scores classes, each under its own kSymbol. RSS creates the Feed, and Feed
 * its Article rows, through the same constants, so a symbol is renamed in one place.
 */
#include "feeds/scores/Classes.h"

#include "feeds/scores/Article.h"
#include "feeds/scores/Feed.h"
#include "feeds/scores/RSS.h"
#include "feeds/scores/ScoresPage.h"
#include "stage/SymbolLibrary.h"

namespace feeds {

void registerScoresClasses(stage::SymbolLibrary& symbols) {
    symbols.registerClass<scores::Article>(scores::Article::kSymbol);
    symbols.registerClass<scores::Feed>(scores::Feed::kSymbol);
    symbols.registerClass<scores::RSS>(scores::RSS::kSymbol);
    symbols.registerClass<scores::mcMLBscores_94>(scores::mcMLBscores_94::kSymbol);
}

} // namespace feeds
