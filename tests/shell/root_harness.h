#pragma once
// What the root timeline's tests share: the app's own art with the shell's classes, a root put
// on the stage, taps on parts through the stage as a finger would make them, and a root over the
// services' doubles whose completions the test delivers.

#include "platform/Settings.h"
#include "platform/testing/FakeServices.h"
#include "shell/Classes.h"
#include "shell/PageMap.h"
#include "shell/RootTimeline.h"
#include "shell/StartPage.h"
#include "stage/Button.h"
#include "stage/Runtime.h"
#include "stage/ScriptRunner.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace roottest {

inline constexpr int kTimeoutMs = 15000;
inline const QString kSettingsLink = QStringLiteral("http://127.0.0.1:9/assets/mlb/NYM13.xml");
inline const QByteArray kShippedStartPage =
    "<favorite><teamID><type XPOSITION =\"0\"></type><team YPOSITION =\"0\"></team></teamID></favorite>";

inline QByteArray settingsFile(const QString& link) {
    return "<?xml version=\"1.0\" standalone=\"yes\"?>\n<news>\n\t<Info>\n\t\t<team link=\"" + link.toUtf8()
           + "\" />\n\t\t<version>14.5.0</version>\n\t</Info>\n</news>\n";
}

// A start-page file naming the code as written ("1", " 3 ", "abc").
inline QByteArray startPageFile(const QString& code) {
    return "<favorite><teamID><type XPOSITION =\"" + code.toUtf8() + "\"></type></teamID></favorite>";
}

// Runs the app's event loop (reads and downloads complete) until done holds or the time-out
// passes. The stage's clock stands still meanwhile.
template <typename Pred>
bool pumpUntil(Pred done, int timeoutMs = kTimeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline void loadArt(stage::Runtime& runtime) {
    runtime.symbols().loadArt(stage::SymbolLibrary::defaultArtFolder());
    shell::registerClasses(runtime.symbols());
}

// Creates the root timeline (its start-up runs) and puts it on the stage.
inline std::shared_ptr<shell::RootTimeline> createRoot(stage::Runtime& runtime) {
    auto root = runtime.symbols().createAs<shell::RootTimeline>(shell::RootTimeline::kSymbol);
    if (root)
        runtime.stage().addChild(root);
    return root;
}

inline stage::DisplayObject* part(const stage::DisplayObject& root, const QString& path) {
    return stage::ScriptRunner::findPath(root, path);
}

inline bool isWithin(const stage::DisplayObject* o, const stage::DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

// A press and a release at the centre of the part, through the stage. Fails the test when
// another part lies over it there.
inline void tap(stage::Stage& stage, const stage::DisplayObject* target) {
    ASSERT_TRUE(target);
    const QPointF at = target->bounds(nullptr).center();
    ASSERT_TRUE(isWithin(stage.pointerTarget(at), target))
        << target->name().toStdString() << " is covered at " << at.x() << ", " << at.y();
    stage.pointerDown(at);
    stage.pointerUp(at);
}

// The root over the services' doubles: reads, downloads and writes complete when the test
// delivers them, so every count is exact.
struct Doubles {
    static platform::Settings settings(bool advertsSupported = true) {
        platform::Settings s = platform::Settings::defaults();
        s.contentServer = QStringLiteral("http://127.0.0.1:9");
        s.advertUnitBanner = QStringLiteral("unit-one");
        s.advertUnitInterstitial = QStringLiteral("unit-two");
        s.advertsSupported = advertsSupported;
        return s;
    }

    explicit Doubles(bool advertsSupported = true) : fakes(settings(advertsSupported)) {
        fakes.storage->put(platform::Folder::App, "settings.xml", settingsFile(kSettingsLink));
        fakes.storage->put(platform::Folder::App, "defaultView.xml", kShippedStartPage);
        loadArt(runtime);
    }
    ~Doubles() {
        if (root)
            runtime.stage().removeChild(root.get());
        root.reset();
    }

    void storeStartPage(const QByteArray& bytes) {
        fakes.storage->put(platform::Folder::Storage, "defaultView.xml", bytes);
    }

    // Launches and delivers the start-up's completions: the start-page jump among them.
    shell::RootTimeline& launch() {
        root = createRoot(runtime);
        EXPECT_TRUE(root);
        fakes.deliver();
        return *root;
    }
    // Opens the app on the page of the code.
    shell::RootTimeline& launchOn(int pageCode) {
        storeStartPage(shell::StartPage::text(pageCode));
        launch();
        EXPECT_EQ(root->currentFrame(), shell::pages::frameOfPageCode(pageCode).value_or(-1));
        return *root;
    }

    int teamRequests() const {
        return int(fakes.http->requestedUrls().count(kSettingsLink));
    }
    std::optional<QByteArray> storedStartPage() const {
        return fakes.storage->contents(platform::Folder::Storage, "defaultView.xml");
    }
    stage::DisplayObject* find(const QString& path) const { return part(*root, path); }
    stage::Stage& stage() { return runtime.stage(); }

    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
    std::shared_ptr<shell::RootTimeline> root;
};

} // namespace roottest
