#pragma once
// The options panels of the page frames and the schedule's weather pop-up: one open and one
// close operation, applied to the row of the page table that a handler names. A panel rests
// where the layout placed it and slides up to y -1136, which shows it full-screen; while one is
// open the dimming layer `alphaBG` lies over the page and the page clip is blurred. The
// handlers keep no state and test none: every press runs every step again.
//
// The layout places a closed panel just below the foot of a 640 x 1136 screen. A screen that
// reaches further down the page (a 1080 x 2400 phone shows 1422 units) would show it there, its
// buttons live, so a panel's rest place is its laid-out place moved down as far as the screen's
// full height needs, taken on entering its frame and again when the screen is resized.
//
// The panels, their openers and the dimming layer are designed children of the root timeline;
// the news page carries its own opener `showPopUp`. Nothing here creates a part.

#include "stage/Events.h"

#include <QString>

#include <array>
#include <memory>

namespace stage {
class Container;
class DisplayObject;
} // namespace stage

namespace shell {

class AdvertRules;
class StartPage;

// The rest and shown y of each panel, in the root's units, written on every entry of the
// panel's frame.
struct PanelPositions {
    double invisible_FixtFav = 0, visible_FixtFav = 0;
    double invisible_WeatherFav = 0, visible_WeatherFav = 0;
    double invisible_NewsFav = 0, visible_NewsFav = 0;
    double invisible_ScoresFav = 0, visible_ScoresFav = 0;
    double invisible_PromosFav = 0, visible_PromosFav = 0;
    double invisible_StandingsFav = 0, visible_StandingsFav = 0;
    double invisible_PHOTOFav = 0, visible_PHOTOFav = 0;
};

enum class Panel { Fixt, Weather, News, Scores, Promos, Standings, Photo };
inline constexpr int kPanelCount = 7;

// One row of the page table.
struct PanelRow {
    Panel panel;
    int frame;
    const char* clip;        // the panel, a child of the root
    const char* opener;      // the options button
    bool openerInPage;       // the opener is the page clip's own child (the news page)
    const char* page;        // the page clip that is blurred
    const char* openHandler;
    const char* closeHandler;
    const char* defaultHandler; // null: no make-default button (the weather pop-up)
    int pageCode;               // written by the make-default button; -1 for none
    double PanelPositions::*restY;
    double PanelPositions::*shownY;
};

class OptionsPanels {
public:
    static constexpr double kShownY = -1136;
    static constexpr double kSlideSeconds = 0.5;
    static constexpr double kFadeSeconds = 2;
    static constexpr double kDimmedAlpha = 0.75;
    static constexpr double kDimmingInUseX = 0;
    static constexpr double kDimmingAwayX = 730;
    static constexpr double kBlur = 20;
    static constexpr int kBlurQuality = 2;
    static inline const QString kDimming = QStringLiteral("alphaBG");
    static inline const QString kClose = QStringLiteral("closePopUp");
    static inline const QString kMakeDefault = QStringLiteral("defaultBTN");

    static const std::array<PanelRow, kPanelCount>& table();
    static const PanelRow& row(Panel p);

    // root: the root timeline, whose children are the panels, openers, page clips and the
    // dimming layer.
    OptionsPanels(stage::Container& root, AdvertRules& adverts, StartPage& startPage);

    // The panel steps of entering the row's frame, but for the banner (set by the frame) and the
    // make-default button (attached by attachMakeDefault): the page clip's blur cleared, the rest
    // and shown y written, the dimming layer moved away, the opener's and the close button's
    // presses attached. Handlers are keyed by (owner, handler name), so attaching again adds
    // nothing.
    void enterFrame(Panel p, const void* owner, stage::Handler open, stage::Handler close);
    void attachMakeDefault(Panel p, const void* owner, stage::Handler makeDefault);

    void open(Panel p);
    void close(Panel p);
    // The screen was resized: the rest places of the frame's panels follow its new full
    // height, and a closed panel (or one sliding closed) goes to its new one.
    void screenResized(int frame);
    // Writes the row's page code as the start page; nothing else changes.
    void makeDefault(Panel p);

    const PanelPositions& positions() const { return positions_; }

private:
    std::shared_ptr<stage::DisplayObject> part(const char* name) const;
    void setPageBlur(const PanelRow& r, double amount) const;
    // The y at which the panel, laid out at laidOutY, lies wholly below the screen's foot (never
    // above its laid-out place).
    double restPlace(const stage::DisplayObject& panel, double laidOutY) const;

    stage::Container& root_;
    AdvertRules& adverts_;
    StartPage& startPage_;
    PanelPositions positions_;
    std::array<double, kPanelCount> laidOutY_{}; // each panel's y as built on entering its frame
    std::array<bool, kPanelCount> opened_{};     // the last slide started was an opening one
};

} // namespace shell
