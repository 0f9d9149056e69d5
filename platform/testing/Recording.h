#pragma once
// Doubles that record what was asked of them: links, adverts and the life cycle.

#include "platform/Adverts.h"
#include "platform/LifeCycle.h"
#include "platform/Links.h"

#include <QStringList>

namespace platform::testing {

// Keeps every address it is asked to open (opened(), by the rule of every Links) and opens none.
class RecordingLinks : public Links {
protected:
    void openWithSystem(const QUrl&) override {}
};

// Records every call, supported or not, as one line ("supported", "init UNIT", "createBanner",
// "setBannerVisible true", "loadInterstitial UNIT false", "showInterstitial"), and keeps the
// state that the desktop stand-in would have, so its dump answers are the real ones.
class RecordingAdverts : public Adverts {
public:
    explicit RecordingAdverts(bool supported = true) : state_(supported) {}

    const QStringList& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    void dismissInterstitial() { state_.tap({}, {}); }

    bool supported() const override;
    void init(const QString& advertUnitId) override;
    void createBanner() override;
    void setBannerVisible(bool visible) override;
    void loadInterstitial(const QString& advertUnitId, bool showWhenLoaded = false) override;
    void showInterstitial() override;

    bool bannerCreated() const override { return state_.bannerCreated(); }
    bool bannerVisible() const override { return state_.bannerVisible(); }
    int interstitialLoads() const override { return state_.interstitialLoads(); }
    int interstitialShows() const override { return state_.interstitialShows(); }
    bool interstitialShowing() const override { return state_.interstitialShowing(); }

private:
    DesktopAdverts state_;
    mutable QStringList calls_;
};

// The application becomes active when the test says so; exit only records its code.
class FakeLifeCycle : public LifeCycle {
public:
    void activate() { notifyActivated(); }
    void exit(int code) override { recordExit(code); }
};

} // namespace platform::testing
