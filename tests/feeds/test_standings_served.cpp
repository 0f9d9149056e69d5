// The standings page and button over real HTTP on the loopback address, against the demo's own
// documents: what a user sees on the page, and what a failed download leaves.
#include "demo/server/ContentServer.h"
#include "feeds/standings/Classes.h"
#include "feeds/standings/StandingsButton.h"
#include "feeds/standings/StandingsFeed.h"
#include "feeds/standings/StandingsPage.h"
#include "platform/DesktopHttp.h"
#include "platform/testing/FakeServices.h"
#include "shell/Classes.h"
#include "stage/Runtime.h"
#include "stage/ScriptRunner.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using platform::Folder;

namespace {

class StandingsServed : public ::testing::Test {
protected:
    void SetUp() override {
        // The address is read only after the server has started. A fatal assertion in SetUp keeps
        // the test body from running, so no test goes on without a server.
        server = std::make_unique<demo::ContentServer>(DUGBY_SOURCE_DIR "/demo/content");
        ASSERT_TRUE(server->start(0));
        const QString address = QString::fromStdString(server->address());
        // The table's feed comes from standingsService, while the legend document and the button's
        // file come from contentServer; one demo server answers for both.
        fakes.settings->contentServer = address;
        fakes.settings->standingsService = address;
        // Only the downloads become real. Storage stays fake, so stored files still wait for
        // deliver(), and this has to be set before a page or button starts its loads.
        platform::Services::current().http = http;
        QFile team(QStringLiteral(DUGBY_FIXTURES "/standings_team.xml"));
        ASSERT_TRUE(team.open(QIODevice::ReadOnly));
        fakes.storage->put(Folder::Storage, QStringLiteral("data/currentMLB.xml"), team.readAll());
        runtime.symbols().loadArt(QStringLiteral(":/art"));
        shell::registerClasses(runtime.symbols());
        feeds::registerStandingsClasses(runtime.symbols());
    }

    // Runs the stored-file reads and the event loop until every download has ended.
    bool settle() {
        QElapsedTimer t;
        t.start();
        // The two kinds of loading take turns: deliver() completes the fake storage reads, then
        // the event loop gets up to 20 ms for network traffic. The deliver() in the loop condition
        // does work too: it runs once nothing is in flight, and if it completes something the loop
        // goes round again, since that may have started another download.
        do {
            fakes.deliver();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // A download that never ends makes the test fail after 20 seconds instead of hanging.
            if (t.elapsed() > 20000)
                return false;
        } while (http->inFlight() > 0 || fakes.deliver() > 0);
        QCoreApplication::processEvents(); // the last completions, queued for later
        fakes.deliver();
        return true;
    }

    // A path that leads nowhere, or to an object that is not a text field, gives a text naming the
    // path, so the failed comparison shows which field was not found.
    QString text(const stage::DisplayObject& root, const QString& path) const {
        auto* f = dynamic_cast<stage::TextField*>(stage::ScriptRunner::findPath(root, path));
        return f ? f->text() : QStringLiteral("<no field %1>").arg(path);
    }
    quint32 colour(const stage::DisplayObject& root, const QString& path) const {
        auto* f = dynamic_cast<stage::TextField*>(stage::ScriptRunner::findPath(root, path));
        // The fallback lies above 0xFFFFFF, so it cannot equal the colour the tests expect.
        return f ? f->textColor() : 0xdeadbeef;
    }

    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
    // The member and the current services share this object. The server is declared last and
    // therefore goes first at teardown.
    std::shared_ptr<platform::DesktopHttp> http = std::make_shared<platform::DesktopHttp>();
    std::unique_ptr<demo::ContentServer> server;
    // Child names joined by dots, from the page through its strip to the table; a field's name is
    // added at the end.
    const QString table = QStringLiteral("_containerMLBst13.standingsTable.");
};

TEST_F(StandingsServed, TheDemosDocumentsFillTheWholePage) {
    auto page = runtime.symbols().createAs<feeds::Standings_105>(QStringLiteral("Standings_105"));
    ASSERT_TRUE(page);
    runtime.stage().addChild(page);
    ASSERT_TRUE(settle());

    EXPECT_EQ(text(*page, table + "current"), QStringLiteral("Current as of, 2026-06-14"));
    EXPECT_EQ(text(*page, table + "current2"), QStringLiteral("Current as of, 2026-06-14"));
    // A name is made of division, column and row: NLeGB2 is the second row's GB cell, and NLeL10_1
    // is the L10_ column in row 1.
    const std::pair<const char*, const char*> cells[] = {
        {"NLeTeam1", "Atlanta"}, {"NLeW1", "41"},  {"NLeL1", "29"},   {"NLepct1", ".586"},
        {"NLeGB1", "0"},         {"NLeGB2", "1.5"}, {"NLeL10_1", "7-3"}, {"NLeStr1", "W3"},
        {"NLwTeam1", "Los Angeles"}, {"ALwTeam5", "Oakland"}, {"ALwStr5", "L5"},
    };
    for (const auto& [cell, want] : cells)
        EXPECT_EQ(text(*page, table + cell), QString::fromUtf8(want)) << cell;
    for (const QString& cell : feeds::standings::cellNames())
        EXPECT_EQ(colour(*page, table + cell), 0xE8EEF8u) << cell.toStdString();
    EXPECT_EQ(text(*page, table + "NLE1"), QStringLiteral("d"));
    EXPECT_EQ(text(*page, table + "ALW2"), QStringLiteral("w"));
    EXPECT_EQ(text(*page, table + "ALW3"), QString());
    EXPECT_TRUE(text(*page, table + "legend1").startsWith(QStringLiteral("d - leads division")));
    EXPECT_EQ(text(*page, table + "legend2"), text(*page, table + "legend1"));

    // The page has already settled, so this second wait covers just the button's own download.
    auto button = runtime.symbols().createAs<feeds::StandingsBTN_145>(QStringLiteral("StandingsBTN_145"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(settle());
    EXPECT_EQ(text(*button, "LADwins"), QStringLiteral("43"));
    EXPECT_EQ(text(*button, "LADloss"), QStringLiteral("27"));
}

TEST_F(StandingsServed, AFailedDownloadLeavesItsFieldsAsDesignedAndTheOthersGoOn) {
    // Two ways to fail: one document is answered with status 500, the other is cut. Both must be
    // set before the page and button are created, since creating them starts the downloads.
    // Neither object is put on the stage, as loading does not depend on it.
    demo::Fault error;
    error.status = 500;
    demo::Fault cut;
    cut.cut = true;
    server->setFault("/mlb/standings.json", error);
    server->setFault("/assets/MLBstandings.xml", cut);
    auto page = runtime.symbols().createAs<feeds::Standings_105>(QStringLiteral("Standings_105"));
    ASSERT_TRUE(page);
    // No completion runs before settle(), so these are still the texts from the art.
    const QString designedDate = text(*page, table + "current");
    const QString designedWins = text(*page, table + "NLeW1");
    auto button = runtime.symbols().createAs<feeds::StandingsBTN_145>(QStringLiteral("StandingsBTN_145"));
    ASSERT_TRUE(button);
    const QString designedCount = text(*button, "LADwins");
    ASSERT_TRUE(settle());
    // One request each: a failed download is not tried again.
    EXPECT_EQ(server->requestCount("/mlb/standings.json"), 1);
    EXPECT_EQ(server->requestCount("/assets/MLBstandings.xml"), 1);

    EXPECT_EQ(text(*page, table + "current"), designedDate);
    EXPECT_EQ(text(*page, table + "NLeW1"), designedWins);
    EXPECT_EQ(text(*page, table + "NLeTeam1"), QString());
    // The colour comes from the stored team file and the marks from another document, so both
    // arrive although the feed failed.
    EXPECT_EQ(colour(*page, table + "NLeW1"), 0xE8EEF8u);
    EXPECT_EQ(text(*page, table + "NLE1"), QStringLiteral("d"));
    EXPECT_EQ(text(*button, "LADwins"), designedCount);
    // The text taken from LADwins serves for both fields, because the art gives them the same one.
    EXPECT_EQ(text(*button, "LADloss"), designedCount);
}

} // namespace
