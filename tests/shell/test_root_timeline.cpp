// The root timeline: start-up, the start-page jump and the run-on, the chooser, the transit frame
// and `reset`, the activation refresh; against the test server where downloads are counted, over
// the doubles where every refresh must be counted exactly, and as the app binary in a scripted run.
#include "root_harness.h"

#include "demo/server/ContentServer.h"
#include "platform/DesktopHttp.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "shell/StoredFiles.h"
#include "tests/common/Cases.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

using roottest::pumpUntil;
using shell::StartPage;
namespace pages = shell::pages;

const std::string kTeamPath = "/assets/mlb/NYM13.xml";
const std::string kTeamDoc = "<team><Info><teamCity>Demo City</teamCity></Info></team>";
const std::string kPositions = "<coords><mlb XPOSITION=\"-1600\" YPOSITION=\"0\"/></coords>";

std::optional<QByteArray> readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray bytesOf(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

// The real HTTP, with a count of the team data downloads that completed: the server's count of
// requests says nothing of whether their answers were stored yet.
class CountingHttp : public platform::Http {
public:
    void getText(const QString& url, std::function<void(QString)> done, Kind kind) override {
        inner_.getText(url, counted(std::move(done), kind), kind);
    }
    void getBytes(const QString& url, std::function<void(QByteArray)> done, Kind kind) override {
        inner_.getBytes(url, counted(std::move(done), kind), kind);
    }
    bool canGet(const QString& url) const override { return inner_.canGet(url); }
    int teamDataAnswers() const { return *teamDataAnswers_; }

private:
    template <class Body>
    std::function<void(Body)> counted(std::function<void(Body)> done, Kind kind) {
        return [answers = teamDataAnswers_, done = std::move(done), kind](Body body) {
            if (kind == Kind::TeamData)
                ++*answers;
            done(std::move(body));
        };
    }
    platform::DesktopHttp inner_;
    std::shared_ptr<int> teamDataAnswers_ = std::make_shared<int>(0);
};

// The real stored files and HTTP against the test server on a free port; the adverts and the
// life cycle are the recording doubles.
class OnServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(appDir.isValid() && storageDir.isValid() && serverDir.isValid());
        server = std::make_unique<demo::ContentServer>(serverDir.path().toStdString());
        ASSERT_TRUE(server->start(0));
        server->setBody(kTeamPath, kTeamDoc, "application/xml");
        server->setBody("/coords.xml", kPositions, "text/xml");
        const QString address = QString::fromStdString(server->address());
        ASSERT_TRUE(writeFile(appDir.filePath("settings.xml"),
                              roottest::settingsFile(address + QString::fromStdString(kTeamPath))));
        ASSERT_TRUE(writeFile(appDir.filePath("defaultView.xml"), roottest::kShippedStartPage));

        platform::Settings settings = roottest::Doubles::settings();
        settings.contentServer = address;
        previous = platform::Services::current();
        storage = std::make_shared<platform::DesktopStorage>(appDir.path(), storageDir.path());
        adverts = std::make_shared<platform::testing::RecordingAdverts>(true);
        platform::Services s;
        s.storage = storage;
        http = std::make_shared<CountingHttp>();
        s.http = http;
        s.adverts = adverts;
        s.lifeCycle = std::make_shared<platform::testing::FakeLifeCycle>();
        s.settings = std::make_shared<platform::Settings>(settings);
        platform::Services::install(s);
        roottest::loadArt(runtime);
    }
    void TearDown() override {
        closeApp();
        // Let the downloads under way finish before the server goes.
        pumpUntil([&] { return server->requestCount(kTeamPath) >= expectedTeamRequests; });
        platform::Services::install(previous);
        storage.reset();
        server->stop();
    }

    void launch() {
        root = roottest::createRoot(runtime);
        ASSERT_TRUE(root);
    }
    void closeApp() {
        if (root)
            runtime.stage().removeChild(root.get());
        root.reset();
    }
    // Waits until every read asked so far has completed: reads complete in the order asked.
    void drainReads() {
        bool done = false;
        storage->readText(storage->url(platform::Folder::App, "settings.xml"), [&](const QString&) { done = true; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
    }
    bool restsOn(int frame) { return pumpUntil([&] { return root->currentFrame() == frame && !root->isPlaying(); }); }
    bool teamRequestsReach(int n) {
        expectedTeamRequests = std::max(expectedTeamRequests, n);
        return pumpUntil([&] { return server->requestCount(kTeamPath) >= n; });
    }
    QString stored(const QString& name) const { return storageDir.filePath(name); }

    QTemporaryDir appDir, storageDir, serverDir;
    std::unique_ptr<demo::ContentServer> server;
    std::shared_ptr<platform::DesktopStorage> storage;
    std::shared_ptr<CountingHttp> http;
    std::shared_ptr<platform::testing::RecordingAdverts> adverts;
    platform::Services previous;
    stage::Runtime runtime;
    std::shared_ptr<shell::RootTimeline> root;
    // Every launch asks at least once; the server goes only once the asked have arrived.
    int expectedTeamRequests = 1;
};

TEST_F(OnServer, AFirstLaunchCopiesTheShippedStartPageAndOpensTheChooser) {
    launch();
    // The copy is made at once, before the start page is read.
    EXPECT_EQ(readFile(stored("defaultView.xml")), roottest::kShippedStartPage);
    ASSERT_TRUE(restsOn(pages::kChooser));
    // The start-up's refresh and the chooser's, and the positions, all stored as served.
    EXPECT_TRUE(teamRequestsReach(2));
    EXPECT_TRUE(pumpUntil([&] { return readFile(stored("data/currentMLB.xml")) == bytesOf(kTeamDoc); }));
    EXPECT_TRUE(pumpUntil([&] { return readFile(stored("data/coords.xml")) == bytesOf(kPositions); }));
    EXPECT_EQ(server->requestCount("/coords.xml"), 1);
}

struct CodeCase {
    const char* label;
    QByteArray file;
    int frame;
    friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.label; }
};

class StoredStartPage : public OnServer, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(StoredStartPage, OpensItsFrameAndIsKept) {
    ASSERT_TRUE(writeFile(stored("defaultView.xml"), GetParam().file));
    launch();
    ASSERT_TRUE(restsOn(GetParam().frame)) << "on frame " << root->currentFrame();
    EXPECT_EQ(readFile(stored("defaultView.xml")), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StoredStartPage,
    ::testing::Values(CodeCase{"Chooser", roottest::startPageFile("0"), pages::kChooser},
                      CodeCase{"Schedule", StartPage::text(1), pages::kSchedule},
                      CodeCase{"ScoresWithBlanks", roottest::startPageFile(" 3 "), pages::kScores},
                      CodeCase{"InfoIsFrameTen", StartPage::text(6), pages::kInfo},
                      CodeCase{"PhotoIsFrameNine", StartPage::text(7), pages::kPhoto},
                      CodeCase{"NoXPosition", "<favorite><teamID><type></type></teamID></favorite>", pages::kChooser},
                      CodeCase{"NoTypeElement", "<favorite><teamID></teamID></favorite>", pages::kChooser}),
    cases::ByLabel{});

class NoStartPageJump : public OnServer, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(NoStartPageJump, RunsOnThroughEveryFrameToThePhotoBooth) {
    if (GetParam().file.isNull())
        QFile::remove(appDir.filePath("defaultView.xml")); // no file to copy, none to read
    else
        ASSERT_TRUE(writeFile(stored("defaultView.xml"), GetParam().file));
    launch();
    ASSERT_NO_FATAL_FAILURE(drainReads());
    EXPECT_EQ(root->currentFrame(), pages::kStartUp);
    EXPECT_TRUE(root->isPlaying());

    std::vector<int> shown;
    for (int i = 0; i < 9; ++i) {
        runtime.advanceFrames(1);
        shown.push_back(root->currentFrame());
    }
    // Frame 8 goes straight on to the photo booth and stops there.
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 5, 6, 7, 9, 9, 9}));
    EXPECT_FALSE(root->isPlaying());
    // The set-ups ran on the way: a refresh for each of frames 2 to 7, the banner shown on 4 to
    // 7 and hidden again on 9, an interstitial on 8, the activation handler on 3.
    EXPECT_TRUE(teamRequestsReach(7));
    EXPECT_EQ(adverts->calls().count("setBannerVisible true"), 4);
    EXPECT_FALSE(adverts->bannerVisible());
    EXPECT_EQ(adverts->interstitialLoads(), 2);
    EXPECT_TRUE(runtime.stage().hasListener(stage::EventType::Activate));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, NoStartPageJump,
    ::testing::Values(CodeCase{"Eight", roottest::startPageFile("8"), 0},
                      CodeCase{"Fraction", roottest::startPageFile("2.5"), 0},
                      CodeCase{"Negative", roottest::startPageFile("-1"), 0},
                      CodeCase{"Word", roottest::startPageFile("news"), 0},
                      CodeCase{"NotXml", "<favorite><teamID><type XPOSITION =\"2\"></teamID>", 0},
                      CodeCase{"NoFileAtAll", QByteArray(), 0}),
    cases::ByLabel{});

TEST_F(OnServer, AChooserButtonStoresItsPageAndTheNextLaunchOpensThere) {
    struct Choice {
        const char* button;
        int code, frame;
    } choices[] = {{"defaultFixtPage", 1, pages::kSchedule},   {"defaultNewsPage", 2, pages::kNews},
                   {"defaultScoresPage", 3, pages::kScores},   {"defaultStandingsPage", 5, pages::kStandings},
                   {"defaultPromosPage", 4, pages::kPromos}};
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.button);
        QFile::remove(stored("defaultView.xml"));
        launch();
        ASSERT_TRUE(restsOn(pages::kChooser));
        // A press alone chooses nothing.
        auto* button = roottest::part(*root, c.button);
        ASSERT_TRUE(button);
        runtime.stage().pointerDown(button->bounds(nullptr).center());
        EXPECT_EQ(root->currentFrame(), pages::kChooser);
        runtime.stage().pointerUp(button->bounds(nullptr).center());
        // The write is done before the jump, and the jump before the click returns.
        EXPECT_EQ(readFile(stored("defaultView.xml")), StartPage::text(c.code));
        EXPECT_EQ(root->currentFrame(), c.frame);
        EXPECT_FALSE(root->isPlaying());

        closeApp();
        launch();
        EXPECT_TRUE(restsOn(c.frame));
        closeApp();
    }
}

TEST_F(OnServer, AnActivationDownloadsTheTeamDataAgainOnceFrameThreeWasEntered) {
    const std::string newer = "<team><Info><teamCity>Newer City</teamCity></Info></team>";
    server->setBodies(kTeamPath, {kTeamDoc, kTeamDoc, newer}, "application/xml");
    ASSERT_TRUE(writeFile(stored("defaultView.xml"), StartPage::text(2)));
    launch();
    ASSERT_TRUE(restsOn(pages::kNews));
    // Frame 3 never entered: nothing listens for the activation.
    EXPECT_FALSE(runtime.stage().hasListener(stage::EventType::Activate));
    runtime.stage().activate();
    EXPECT_TRUE(teamRequestsReach(2)); // the start-up's and the news frame's
    // Both stored before the next starts: two downloads in flight may complete in either order,
    // and the later completion is the copy that stays.
    ASSERT_TRUE(pumpUntil([&] { return http->teamDataAnswers() >= 2; }));

    root->gotoAndStop(pages::kSchedule);
    ASSERT_TRUE(teamRequestsReach(3));
    ASSERT_TRUE(pumpUntil([&] { return readFile(stored("data/currentMLB.xml")) == bytesOf(newer); }));
    server->setBody(kTeamPath, kTeamDoc, "application/xml");
    runtime.stage().activate();
    EXPECT_TRUE(teamRequestsReach(4));
    EXPECT_TRUE(pumpUntil([&] { return readFile(stored("data/currentMLB.xml")) == bytesOf(kTeamDoc); }));
    EXPECT_EQ(root->currentFrame(), pages::kSchedule);
}

// --- exact counts, over the doubles -------------------------------------------------------

TEST(RootOnDoubles, EveryPageFrameFromTwoToSevenStartsOneRefreshAndTheOthersNone) {
    roottest::Doubles app;
    app.launch(); // the chooser
    app.fakes.deliver();
    EXPECT_EQ(app.teamRequests(), 2);
    const struct {
        int frame, refreshes;
    } visits[] = {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {9, 0}, {10, 0}, {2, 1}, {3, 1}, {8, 0}};
    for (const auto& v : visits) {
        SCOPED_TRACE(v.frame);
        const int before = app.teamRequests();
        if (v.frame == pages::kTransit)
            app.root->gotoAndPlay(v.frame);
        else
            app.root->gotoAndStop(v.frame);
        app.fakes.deliver();
        EXPECT_EQ(app.teamRequests() - before, v.refreshes);
    }
    EXPECT_EQ(app.root->currentFrame(), pages::kPhoto);
}

TEST(RootOnDoubles, OneActivationStartsOneRefreshHoweverOftenFrameThreeWasEntered) {
    roottest::Doubles app;
    app.launchOn(2);
    app.fakes.deliver();
    const int atStart = app.teamRequests();
    app.stage().activate();
    app.fakes.deliver();
    EXPECT_EQ(app.teamRequests(), atStart); // before frame 3: nothing
    EXPECT_EQ(app.root->currentFrame(), pages::kNews);

    for (int frame : {3, 4, 3, 5, 3})
        app.root->gotoAndStop(frame);
    app.fakes.deliver();
    const int entered = app.teamRequests();
    EXPECT_EQ(entered - atStart, 5);
    app.stage().activate();
    app.fakes.deliver();
    EXPECT_EQ(app.teamRequests() - entered, 1);
    EXPECT_EQ(app.root->currentFrame(), pages::kSchedule);

    // Activation leaves whatever page is on show, the photo booth too.
    app.root->gotoAndStop(pages::kPhoto);
    app.stage().activate();
    app.fakes.deliver();
    EXPECT_EQ(app.teamRequests() - entered, 2);
    EXPECT_EQ(app.root->currentFrame(), pages::kPhoto);
    EXPECT_FALSE(app.root->isPlaying());
}

TEST(RootOnDoubles, ResetLoadsAnInterstitialAndBuildsThePhotoBoothAnew) {
    roottest::Doubles app;
    app.launchOn(7);
    ASSERT_TRUE(app.find("PHOTOslide"));
    // Held so that the new booth cannot be given the old one's address.
    const auto booth = app.find("PHOTOslide")->shared_from_this();
    roottest::tap(app.stage(), app.find("showPopUp"));
    app.runtime.advanceFrames(60);
    const int loads = app.fakes.adverts->interstitialLoads();
    const int refreshes = app.teamRequests();

    // The panel lies over the page now; a press on `reset` as it would come.
    stage::Event press{stage::EventType::Press};
    app.find("reset")->dispatchHere(press);
    EXPECT_EQ(app.fakes.adverts->interstitialLoads(), loads + 1);
    EXPECT_EQ(app.root->currentFrame(), pages::kPhoto);
    EXPECT_FALSE(app.root->isPlaying());
    EXPECT_NE(app.find("PHOTOslide"), booth.get());
    EXPECT_EQ(app.find("popUpMonthsPHOTO")->y(), app.root->panelPositions().invisible_PHOTOFav);
    EXPECT_EQ(app.find("PHOTOslide")->blur()->blurX, 0);
    EXPECT_EQ(app.find("alphaBG")->x(), 730);
    app.runtime.advanceFrames(5);
    EXPECT_EQ(app.root->currentFrame(), pages::kPhoto);

    // The new booth's `reset` works the same way, once per press.
    roottest::tap(app.stage(), app.find("reset"));
    EXPECT_EQ(app.fakes.adverts->interstitialLoads(), loads + 2);
    app.fakes.deliver();
    EXPECT_EQ(app.teamRequests(), refreshes);
}

TEST(RootOnDoubles, AChooserButtonWhoseWriteFailsStaysOnTheChooser) {
    roottest::Doubles app;
    app.launch();
    ASSERT_EQ(app.root->currentFrame(), pages::kChooser);
    app.fakes.storage->setWritesFail(true);
    roottest::tap(app.stage(), app.find("defaultNewsPage"));
    EXPECT_EQ(app.root->currentFrame(), pages::kChooser);
    EXPECT_EQ(app.storedStartPage(), roottest::kShippedStartPage);
}

TEST(RootOnDoubles, ThePhotoBoothsHomeButtonGoesToTheStoredStartPage) {
    const struct {
        QByteArray file;
        int frame;
    } cases[] = {{StartPage::text(3), pages::kScores},
                 {roottest::startPageFile("0"), pages::kChooser},
                 {roottest::startPageFile("9"), pages::kPhoto},
                 {"not xml", pages::kPhoto}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        roottest::Doubles app;
        app.launchOn(7);
        app.storeStartPage(c.file);
        roottest::tap(app.stage(), app.find("photoSlidetohome"));
        EXPECT_EQ(app.root->currentFrame(), pages::kPhoto); // once the read completes
        app.fakes.deliver();
        EXPECT_EQ(app.root->currentFrame(), c.frame);
        EXPECT_FALSE(app.root->isPlaying());
    }
}

// --- the app as a fan starts it -----------------------------------------------------------

TEST_F(OnServer, TheAppOpensTheChooserFirstAndThenThePageChosen) {
    QTemporaryDir run;
    ASSERT_TRUE(run.isValid());
    auto start = [&](const QString& script) {
        QFile f(run.filePath("script.txt"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
        f.close();
        QProcess app;
        app.setWorkingDirectory(run.path());
        app.start(QStringLiteral(DUGBY_APP_BINARY),
                  {"--app-folder", appDir.path(), "--storage", run.filePath("storage"), "--content-server",
                   QString::fromStdString(server->address()), "--script", "script.txt"});
        EXPECT_TRUE(app.waitForFinished(60000));
        EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    };
    auto dumped = [&](const QString& name) {
        return QJsonDocument::fromJson(readFile(run.filePath(name)).value_or(QByteArray())).object();
    };

    start("wait 1500\ndump first.json\ntapname defaultScoresPage\nwait 100\ndump chosen.json\n");
    EXPECT_EQ(dumped("first.json")["root"].toObject()["frame"].toInt(), pages::kChooser);
    EXPECT_EQ(dumped("first.json")["root"].toObject()["class"].toString(), "RootTimeline");
    const QJsonObject chosen = dumped("chosen.json");
    EXPECT_EQ(chosen["root"].toObject()["frame"].toInt(), pages::kScores);
    EXPECT_TRUE(chosen["services"].toObject()["banner"].toObject()["visible"].toBool());
    EXPECT_EQ(readFile(run.filePath("storage/defaultView.xml")), StartPage::text(3));

    start("wait 1500\ndump second.json\n");
    EXPECT_EQ(dumped("second.json")["root"].toObject()["frame"].toInt(), pages::kScores);
    EXPECT_EQ(readFile(run.filePath("storage/data/currentMLB.xml")), bytesOf(kTeamDoc));
}

} // namespace
