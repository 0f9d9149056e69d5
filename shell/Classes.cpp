/*
 * Ties the shell's code classes to the symbol names they hold in kSymbol, after
 * registerListClasses has added its own, so the library can match each designed symbol with its
 * class.
 */
#include "shell/Classes.h"
#include "shell/ScrollPage.h"

#include "shell/InfoBackButton.h"
#include "shell/Menu.h"
#include "shell/RootTimeline.h"
#include "shell/TeamBackground.h"
#include "stage/SymbolLibrary.h"

namespace shell {

void registerClasses(stage::SymbolLibrary& symbols) {
    registerListClasses(symbols);
    symbols.registerClass<RootTimeline>(RootTimeline::kSymbol);
    symbols.registerClass<popUpMenu_155>(popUpMenu_155::kSymbol);
    symbols.registerClass<lad_bg_1>(lad_bg_1::kSymbol);
    symbols.registerClass<lad_bg2_180>(lad_bg2_180::kSymbol);
    symbols.registerClass<InfoBackButton>(InfoBackButton::kSymbol);
}

} // namespace shell
