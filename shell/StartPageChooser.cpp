/*
 * Ties five named buttons to page codes and turns a choice into a stored start page and a jump.
 * wire pairs the buttons with the handlers it is given, and choose does the work for one code.
 */
#include "shell/StartPageChooser.h"

#include "shell/PageMap.h"
#include "shell/StartPage.h"
#include "stage/Container.h"

namespace shell {

namespace {
const std::array<StartPageChooser::Choice, StartPageChooser::kChoices> kTable = {{
    {"defaultFixtPage", "onDefaultFixtPage", pages::kCodeSchedule},
    {"defaultNewsPage", "onDefaultNewsPage", pages::kCodeNews},
    {"defaultScoresPage", "onDefaultScoresPage", pages::kCodeScores},
    {"defaultStandingsPage", "onDefaultStandingsPage", pages::kCodeStandings},
    // The promotions button does for its page what the other four do for theirs.
    {"defaultPromosPage", "onDefaultPromosPage", pages::kCodePromos},
}};
} // namespace

const std::array<StartPageChooser::Choice, StartPageChooser::kChoices>& StartPageChooser::choices() {
    return kTable;
}

// The start page is held by reference, so it must outlive the chooser.
StartPageChooser::StartPageChooser(StartPage& startPage, std::function<void(int)> jump)
    : startPage_(startPage), jump_(std::move(jump)) {}

void StartPageChooser::wire(const stage::Container& root, const void* owner,
                            const std::array<stage::Handler, kChoices>& handlers) const {
    // Row i takes handlers[i], so both orders must match; a button that is not found is passed
    // over and the rest are still wired.
    for (size_t i = 0; i < kTable.size(); ++i) {
        if (const auto button = root.childByName(QString::fromLatin1(kTable[i].button)))
            button->addListener(stage::EventType::Click, {owner, kTable[i].handler}, handlers[i]);
    }
}

bool StartPageChooser::choose(int pageCode) const {
    // The frame is looked up first, so a code without one writes nothing.
    const auto frame = pages::frameOfPageCode(pageCode);
    if (!frame || !startPage_.write(pageCode))
        return false;
    if (jump_)
        jump_(*frame);
    return true;
}

} // namespace shell
