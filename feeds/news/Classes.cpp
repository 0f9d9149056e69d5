#include "feeds/news/Classes.h"

#include "feeds/news/Item.h"
#include "feeds/news/Main.h"
#include "stage/DropDownList.h"
#include "stage/SymbolLibrary.h"

namespace feeds {

void registerNewsClasses(stage::SymbolLibrary& symbols) {
    symbols.registerClass<vantorel::Main>(vantorel::Main::kSymbol);
    symbols.registerClass<Item>(QStringLiteral("Item"));
    // The feed chooser is the runtime's drop-down list in the page's own skin.
    symbols.registerClass<stage::DropDownList>(QStringLiteral("NewsFeedChooser"));
}

} // namespace feeds
