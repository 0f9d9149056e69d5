/*
 * Decides the banner's state from a fixed table and passes it to the advertising service. The root
 * frame number picks a row, the event (entering, panel opening, panel closing) picks its column,
 * and apply turns that entry into a call or into none. The object remembers no banner state, so
 * what is on show depends on the order of the calls.
 */
#include "shell/AdvertRules.h"

#include "platform/Adverts.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "shell/PageMap.h"

namespace shell {

AdvertRules::Row AdvertRules::row(int frame) {
    using B = Banner;
    switch (frame) {
    case pages::kStartUp:
    case pages::kChooser:
        return {B::Hidden, B::Untouched, B::Untouched};
    // The schedule (with its weather pop-up) and the photo booth keep the banner hidden whatever
    // their panels do.
    case pages::kSchedule:
    case pages::kPhoto:
        return {B::Hidden, B::Untouched, B::Untouched};
    case pages::kNews:
    case pages::kScores:
    case pages::kPromos:
    case pages::kStandings:
        return {B::Shown, B::Hidden, B::Shown};
    default: // the transit frame and the info page keep the banner of the frame before
        return {B::Untouched, B::Untouched, B::Untouched};
    }
}

// Without settings both units are empty strings; without an advertising service each later call
// does nothing.
AdvertRules::AdvertRules()
    : AdvertRules(platform::Services::current().adverts,
                  platform::Services::current().settings ? platform::Services::current().settings->advertUnitBanner
                                                         : QString(),
                  platform::Services::current().settings
                      ? platform::Services::current().settings->advertUnitInterstitial
                      : QString()) {}

AdvertRules::AdvertRules(std::shared_ptr<platform::Adverts> adverts, QString initUnit, QString interstitialUnit)
    : adverts_(std::move(adverts)), initUnit_(std::move(initUnit)), interstitialUnit_(std::move(interstitialUnit)) {}

void AdvertRules::setUpAtStartUp() {
    if (!adverts_)
        return;
    if (adverts_->supported()) {
        adverts_->init(initUnit_);
        adverts_->loadInterstitial(interstitialUnit_, false);
        adverts_->createBanner();
    }
    adverts_->setBannerVisible(false);
}

// On the news frame, entering shows the banner, opening a panel hides it and closing shows it
// again; on the schedule only entering acts.
void AdvertRules::enteringFrame(int frame) { apply(row(frame).entering); }
void AdvertRules::panelOpened(int frame) { apply(row(frame).opening); }
void AdvertRules::panelClosed(int frame) { apply(row(frame).closing); }

void AdvertRules::loadInterstitial() {
    if (adverts_)
        adverts_->loadInterstitial(interstitialUnit_, false);
}

void AdvertRules::apply(Banner b) {
    // Untouched must be filtered out first: the comparison below would turn it into false and hide
    // the banner.
    if (adverts_ && b != Banner::Untouched)
        adverts_->setBannerVisible(b == Banner::Shown);
}

} // namespace shell
