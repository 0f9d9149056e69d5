/*
 * Ties each schedule class to a symbol name in the library it is handed, so the month calendars,
 * their strip, the month bar, the page and the season key are all bound by one call.
 */
#include "schedule/Classes.h"

#include "schedule/MonthBar.h"
#include "schedule/MonthCalendar.h"
#include "schedule/MonthStrip.h"
#include "schedule/SchedulePage.h"
#include "schedule/ScheduleScroll.h"
#include "schedule/SeasonKey.h"
#include "stage/SymbolLibrary.h"

namespace schedule {

void registerClasses(stage::SymbolLibrary& symbols) {
    symbols.registerClass<marTEAM_29>(QStringLiteral("marTEAM_29"));
    symbols.registerClass<aprTEAM_9>(QStringLiteral("aprTEAM_9"));
    symbols.registerClass<mayTEAM_14>(QStringLiteral("mayTEAM_14"));
    symbols.registerClass<juneTEAM_17>(QStringLiteral("juneTEAM_17"));
    symbols.registerClass<julyTEAM_20>(QStringLiteral("julyTEAM_20"));
    symbols.registerClass<augTEAM_23>(QStringLiteral("augTEAM_23"));
    symbols.registerClass<septTEAM_26>(QStringLiteral("septTEAM_26"));
    symbols.registerClass<PanelsTEAM_8>(QStringLiteral("PanelsTEAM_8"));
    symbols.registerClass<bottombar_33>(QStringLiteral("bottombar_33"));
    symbols.registerClass<mcTEAMmainLAD_7>(QStringLiteral("mcTEAMmainLAD_7"));
    // This name comes from the class's own constant; the names above are spelled out and must
    // match their symbols exactly.
    symbols.registerClass<SeasonKey>(SeasonKey::kSymbol);
    registerScrollClasses(symbols);
}

} // namespace schedule
