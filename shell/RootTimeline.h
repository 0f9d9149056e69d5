#pragma once
// The root timeline: the app's outermost clip and its spine. Each of its ten frames is one page
// (frame 1 start-up, frame 8 the transit frame to the photo booth); moving between pages is
// moving its playhead, and entering a frame runs that frame's set-up. It plays from frame 1,
// running each set-up on the way, until the first go-to-and-stop (normally the start-page jump);
// when none comes, frame 8 stops it on the photo booth.
//
// Its children (page clips, options panels and their openers, the weather pop-up, the dimming
// layer, the chooser's buttons, `reset`, `photoSlidetohome`) are designed on its frames; it finds
// them by name and creates none of them.

#include "shell/AdvertRules.h"
#include "shell/OptionsPanels.h"
#include "shell/StartPage.h"
#include "shell/StartPageChooser.h"
#include "shell/TeamDataRefresh.h"
#include "stage/Clip.h"

namespace shell {

class TeamData;

class RootTimeline : public stage::Clip {
public:
    static inline const QString kSymbol = QStringLiteral("RootTimeline");

    RootTimeline();
    ~RootTimeline() override;

    // The root timeline that holds a part: the outermost clip of the part's display tree (null
    // for a part in no clip). Parts that move between pages, such as the menu, jump through it.
    static stage::Clip* of(stage::DisplayObject& part);

    // The start-page jump: to the frame of the file's page code; no jump for a number that is
    // no page code.
    void onXMLFavFile(const TeamData& startPage);

    // The chooser's buttons.
    void onDefaultFixtPage(stage::Event&);
    void onDefaultNewsPage(stage::Event&);
    void onDefaultScoresPage(stage::Event&);
    void onDefaultStandingsPage(stage::Event&);
    void onDefaultPromosPage(stage::Event&);

    // Press on `reset`: through the transit frame, which loads an interstitial, to a fresh
    // photo booth.
    void resetPhoto(stage::Event&);
    // Click on `photoSlidetohome`: reads the stored start page and jumps to it.
    void goToStartPage(stage::Event&);
    // The application became active: one team data refresh; the page on show stays.
    void onActivate(stage::Event&);
    // The system's back action (a key press of the back button or Escape): on the info page,
    // back to the page it was opened from (goBack); nothing on the other frames.
    void onBackKey(stage::Event&);
    // Leaves the info page for the page it was opened from, or for the start-page chooser when
    // the app opened on it; nothing on any other frame. The info page's back button calls it.
    void goBack();
    // The frame goBack leaves the info page for (the chooser until the info page has been
    // opened from a page).
    int infoOpenedFrom() const { return infoOpenedFrom_; }

    // The panels' handlers, one row of the page table each.
    void showOptions(stage::Event&);
    void hideOptions(stage::Event&);
    void onFavoriteClickFixt(stage::Event&);
    void showWeather(stage::Event&);
    void hideWeather(stage::Event&);
    void showOptionsNews(stage::Event&);
    void hideOptionsNews(stage::Event&);
    void onFavoriteClickNews(stage::Event&);
    void showOptionsScores(stage::Event&);
    void hideOptionsScores(stage::Event&);
    void onFavoriteClickScores(stage::Event&);
    void showOptionsPromos(stage::Event&);
    void hideOptionsPromos(stage::Event&);
    void onFavoriteClickPromos(stage::Event&);
    void showOptionsStandings(stage::Event&);
    void hideOptionsStandings(stage::Event&);
    void onFavoriteClickStandings(stage::Event&);
    void showOptionsPHOTO(stage::Event&);
    void hideOptionsPHOTO(stage::Event&);
    void onFavoriteClickPhoto(stage::Event&);

    const PanelPositions& panelPositions() const { return panels_.positions(); }

protected:
    void onFrameEntered(int frame) override;

private:
    using Method = void (RootTimeline::*)(stage::Event&);
    // A handler that calls the method while this root lives.
    stage::Handler bind(Method m);

    void startUp();
    void readStartPage();
    void enterPanelFrame(Panel p);
    void attachMakeDefault(Panel p);
    void registerActivation();
    void registerBackKey();
    void registerResize();

    TeamDataRefresh refresh_;
    StartPage startPage_;
    AdvertRules adverts_;
    OptionsPanels panels_;
    StartPageChooser chooser_;
    int lastEntered_ = 0;             // the frame entered last
    bool startPageJump_ = false;      // the start-page jump is under way
    int infoOpenedFrom_ = 2;          // where goBack leads (a page frame, or the chooser)
};

} // namespace shell
