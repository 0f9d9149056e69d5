/*
 * Each override appends its line to calls_ first and then passes the same arguments to state_,
 * which answers the state queries.
 */
#include "platform/testing/Recording.h"

namespace platform::testing {

bool RecordingAdverts::supported() const {
    // calls_ is mutable so that this const query leaves a line too.
    calls_.append("supported");
    return state_.supported();
}

void RecordingAdverts::init(const QString& advertUnitId) {
    calls_.append("init " + advertUnitId);
    state_.init(advertUnitId);
}

void RecordingAdverts::createBanner() {
    calls_.append("createBanner");
    state_.createBanner();
}

void RecordingAdverts::setBannerVisible(bool visible) {
    calls_.append(visible ? "setBannerVisible true" : "setBannerVisible false");
    state_.setBannerVisible(visible);
}

void RecordingAdverts::loadInterstitial(const QString& advertUnitId, bool showWhenLoaded) {
    // The flag is written either way: unit "a" without it gives "loadInterstitial a false".
    calls_.append("loadInterstitial " + advertUnitId + (showWhenLoaded ? " true" : " false"));
    state_.loadInterstitial(advertUnitId, showWhenLoaded);
}

void RecordingAdverts::showInterstitial() {
    calls_.append("showInterstitial");
    state_.showInterstitial();
}

} // namespace platform::testing
