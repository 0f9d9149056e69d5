#pragma once
// What the promotions tests share: the app's art and classes over the services' doubles, a
// content server address that no request reaches, and the promotions file's address on it.

#include "app/Classes.h"
#include "feeds/promos/PromotionsList.h"
#include "platform/Settings.h"
#include "platform/testing/FakeServices.h"
#include "stage/Runtime.h"
#include "stage/ScriptRunner.h"
#include "stage/SymbolLibrary.h"

#include <QFile>

namespace promostest {

inline platform::Settings settings() {
    platform::Settings s = platform::Settings::defaults();
    s.contentServer = QStringLiteral("http://127.0.0.1:9");
    s.standingsService = s.contentServer;
    s.weatherService = s.contentServer;
    return s;
}

inline QString promotionsUrl() { return settings().contentServer + feeds::Team1::kPath; }

inline QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(DUGBY_FIXTURES "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray demoTeamFile() {
    QFile f(QStringLiteral(DUGBY_SOURCE_DIR "/demo/content/assets/mlb/NYM13.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct App {
    App() : fakes(settings()) {
        runtime.symbols().loadArt(stage::SymbolLibrary::defaultArtFolder());
        app::registerClasses(runtime.symbols());
    }
    stage::DisplayObject* find(const stage::DisplayObject& root, const QString& path) const {
        return stage::ScriptRunner::findPath(root, path);
    }

    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
};

} // namespace promostest
