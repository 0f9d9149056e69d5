/*
 * Runs the options panels from one constant table, so a single set of steps serves every panel and
 * a row supplies the names, frame, page code and position fields. Entering a frame comes first: it
 * records where the layout put the panel, works out its rest place and binds the presses that lead
 * to opening and closing. Those two slide the panel between the stored positions and switch the
 * dimming layer, the page blur and the adverts. A resize recomputes the rest places from the
 * recorded layout, using the opened flags to leave an open panel alone.
 */
#include "shell/OptionsPanels.h"

#include "shell/AdvertRules.h"
#include "shell/PageMap.h"
#include "shell/StartPage.h"
#include "stage/Container.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/Tween.h"

#include <algorithm>
#include <cmath>

namespace shell {

namespace {

using P = PanelPositions;

// clang-format off
const std::array<PanelRow, kPanelCount> kTable = {{
    {Panel::Fixt, pages::kSchedule, "popUpMonths", "showPopUp", false, "LADslide",
     "showOptions", "hideOptions", "onFavoriteClickFixt", pages::kCodeSchedule,
     &P::invisible_FixtFav, &P::visible_FixtFav},
    {Panel::Weather, pages::kSchedule, "popUpWeather", "showpopUpWeather", false, "LADslide",
     "showWeather", "hideWeather", nullptr, -1,
     &P::invisible_WeatherFav, &P::visible_WeatherFav},
    {Panel::News, pages::kNews, "popUpMonthsNews", "showPopUp", true, "NEWSslide",
     "showOptionsNews", "hideOptionsNews", "onFavoriteClickNews", pages::kCodeNews,
     &P::invisible_NewsFav, &P::visible_NewsFav},
    {Panel::Scores, pages::kScores, "popUpMonthsScores", "showPopUp", false, "SCORESslide",
     "showOptionsScores", "hideOptionsScores", "onFavoriteClickScores", pages::kCodeScores,
     &P::invisible_ScoresFav, &P::visible_ScoresFav},
    {Panel::Promos, pages::kPromos, "popUpMonthsPromo", "showPopUp", false, "PROMOSslide",
     "showOptionsPromos", "hideOptionsPromos", "onFavoriteClickPromos", pages::kCodePromos,
     &P::invisible_PromosFav, &P::visible_PromosFav},
    {Panel::Standings, pages::kStandings, "popUpMonthsStandings", "showPopUp", false, "STANDINGSslide",
     "showOptionsStandings", "hideOptionsStandings", "onFavoriteClickStandings", pages::kCodeStandings,
     &P::invisible_StandingsFav, &P::visible_StandingsFav},
    {Panel::Photo, pages::kPhoto, "popUpMonthsPHOTO", "showPopUp", false, "PHOTOslide",
     "showOptionsPHOTO", "hideOptionsPHOTO", "onFavoriteClickPhoto", pages::kCodePhoto,
     &P::invisible_PHOTOFav, &P::visible_PHOTOFav},
}};
// clang-format on

stage::DisplayObjectPtr childOf(const stage::DisplayObjectPtr& parent, const QString& name) {
    // The cast gives null both for a missing parent and for one that holds no children, so callers
    // can pass the result of part() unchecked.
    const auto c = std::dynamic_pointer_cast<stage::Container>(parent);
    return c ? c->childByName(name) : nullptr;
}

stage::Tweens& tweens() { return stage::Runtime::current().tweens(); }

} // namespace

const std::array<PanelRow, kPanelCount>& OptionsPanels::table() { return kTable; }

// Indexed by the enumeration value: the table's rows must stay in the order of Panel, or a handler
// would work on another page's panel.
const PanelRow& OptionsPanels::row(Panel p) { return kTable[size_t(p)]; }

OptionsPanels::OptionsPanels(stage::Container& root, AdvertRules& adverts, StartPage& startPage)
    : root_(root), adverts_(adverts), startPage_(startPage) {}

stage::DisplayObjectPtr OptionsPanels::part(const char* name) const {
    return root_.childByName(QString::fromLatin1(name));
}

void OptionsPanels::setPageBlur(const PanelRow& r, double amount) const {
    // The blur changes at once; the filter has no tween of its own.
    if (const auto page = part(r.page))
        page->setBlur(stage::Blur{amount, amount, kBlurQuality});
}

void OptionsPanels::enterFrame(Panel p, const void* owner, stage::Handler open, stage::Handler close) {
    const PanelRow& r = row(p);
    setPageBlur(r, 0);
    const auto panel = part(r.clip);
    if (panel) {
        // Recorded before the panel is moved; every later rest place is reckoned from this y, so
        // downward shifts do not add up.
        laidOutY_[size_t(p)] = panel->y();
        panel->setY(restPlace(*panel, panel->y()));
        positions_.*r.restY = panel->y();
    }
    opened_[size_t(p)] = false;
    positions_.*r.shownY = kShownY;
    if (const auto dimming = root_.childByName(kDimming))
        dimming->setX(kDimmingAwayX);

    const auto opener = r.openerInPage ? childOf(part(r.page), QString::fromLatin1(r.opener)) : part(r.opener);
    if (opener)
        opener->addListener(stage::EventType::Press, {owner, r.openHandler}, std::move(open));
    if (const auto closer = childOf(panel, kClose))
        closer->addListener(stage::EventType::Press, {owner, r.closeHandler}, std::move(close));
}

void OptionsPanels::attachMakeDefault(Panel p, const void* owner, stage::Handler makeDefault) {
    const PanelRow& r = row(p);
    if (!r.defaultHandler)
        return;
    if (const auto button = childOf(part(r.clip), kMakeDefault))
        button->addListener(stage::EventType::Click, {owner, r.defaultHandler}, std::move(makeDefault));
}

double OptionsPanels::restPlace(const stage::DisplayObject& panel, double laidOutY) const {
    if (!stage::Runtime::exists())
        return laidOutY;
    const QRectF box = panel.bounds(&root_);
    if (box.isEmpty())
        return laidOutY;
    // Rounded up so that a fractional foot leaves no sliver of the panel in view.
    const double foot = std::ceil(stage::Runtime::current().stage().fullHeightInUnits());
    // The visible top need not be the panel's y, so the distance between them is carried over to
    // the laid-out y. Example: laid out at y 0 with its top at 1136, on a screen with its foot at
    // 1422, the panel rests at 0 + (1422 - 1136) = 286; asked again while at 286, its top is 1422,
    // and 1422 - 286 + 0 gives 1136 once more.
    const double topWhenLaidOut = box.top() - panel.y() + laidOutY;
    return laidOutY + std::max(0.0, foot - topWhenLaidOut);
}

void OptionsPanels::screenResized(int frame) {
    for (const PanelRow& r : kTable) {
        // No stop at the first match: the schedule frame has two rows, its options panel and the
        // weather pop-up.
        if (r.frame != frame)
            continue;
        const auto panel = part(r.clip);
        if (!panel)
            continue;
        const double rest = restPlace(*panel, laidOutY_[size_t(r.panel)]);
        positions_.*r.restY = rest;
        if (opened_[size_t(r.panel)])
            continue; // it closes to the new place
        // A slide still running here is a closing one and would end at the old place, so it is
        // sent on to the new one; a panel at rest just moves.
        if (tweens().isTweening(panel.get(), stage::Property::Y))
            tweens().to(panel, stage::Property::Y, rest, kSlideSeconds, stage::Transition::EaseOut);
        else
            panel->setY(rest);
    }
}

void OptionsPanels::open(Panel p) {
    const PanelRow& r = row(p);
    // Set before the slide has even begun, so a resize halfway does not pull the panel back down.
    opened_[size_t(p)] = true;
    if (const auto panel = part(r.clip)) {
        auto& t = tweens();
        t.to(panel, stage::Property::Y, positions_.*r.shownY, kSlideSeconds, stage::Transition::EaseIn);
        t.to(panel, stage::Property::ScaleX, 1, kSlideSeconds, stage::Transition::EaseIn);
        t.to(panel, stage::Property::ScaleY, 1, kSlideSeconds, stage::Transition::EaseIn);
    }
    if (const auto dimming = root_.childByName(kDimming)) {
        tweens().to(dimming, stage::Property::Alpha, kDimmedAlpha, kFadeSeconds, stage::Transition::Default);
        dimming->setX(kDimmingInUseX);
    }
    setPageBlur(r, kBlur);
    adverts_.panelOpened(r.frame);
}

void OptionsPanels::close(Panel p) {
    const PanelRow& r = row(p);
    opened_[size_t(p)] = false;
    adverts_.panelClosed(r.frame);
    if (const auto panel = part(r.clip)) {
        auto& t = tweens();
        // The rest y is read at the press, so a resize that came while the panel was open is
        // already counted.
        t.to(panel, stage::Property::Y, positions_.*r.restY, kSlideSeconds, stage::Transition::EaseOut);
        t.to(panel, stage::Property::ScaleX, 1, kSlideSeconds, stage::Transition::EaseOut);
        t.to(panel, stage::Property::ScaleY, 1, kSlideSeconds, stage::Transition::EaseOut);
    }
    if (const auto dimming = root_.childByName(kDimming)) {
        // The layer leaves the screen at once; its fade runs on out of sight.
        tweens().to(dimming, stage::Property::Alpha, 0, kFadeSeconds, stage::Transition::Default);
        dimming->setX(kDimmingAwayX);
    }
    setPageBlur(r, 0);
}

void OptionsPanels::makeDefault(Panel p) {
    const PanelRow& r = row(p);
    // The weather row's -1 writes nothing; the test admits 0 because that is the chooser's code.
    if (r.pageCode >= 0)
        startPage_.write(r.pageCode); // a failed write changes nothing either
}

} // namespace shell
