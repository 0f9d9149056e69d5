// The stored files: the team data refresh and the positions download against the test server,
// the start-page file's writes and first-run copy, and the shipped app folder.
#include "demo/server/ContentServer.h"
#include "platform/DesktopHttp.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "shell/StartPage.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "shell/TeamDataRefresh.h"
#include "tests/common/Cases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using platform::Folder;

namespace {

// An upper bound, not a delay: a wait returns as soon as its condition holds, so the full 15
// seconds are spent only when a test is about to fail.
constexpr int kTimeoutMs = 15000;
// The same path goes into the team link in settings.xml and into the server's bodies, faults and
// request counts, so the two sides must stay equal.
const std::string kTeamPath = "/assets/mlb/NYM13.xml";

// Runs the app's event loop until `done` holds or the time-out passes.
template <typename Pred>
bool waitUntil(Pred done, int timeoutMs = kTimeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // running any events, even with a time-out of zero.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // The single-shot timer ends the loop after about 5 ms even if nothing else happens.
        // Storage and network callbacks run inside exec, so a plain sleep here would keep the
        // awaited work from ever finishing.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Gives nullopt for a file that cannot be opened and an empty array for one that exists with no
// content. The first-run failure cases rely on that difference.
std::optional<QByteArray> readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// Creates the parent folders first, since names such as data/coords.xml lie in a folder a new
// temporary directory lacks. Opening for writing truncates, so the old content goes, and the file
// is closed when f is destroyed on return.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Passes the length explicitly, so bytes that are not UTF-8, or a zero byte, come through
// unchanged.
QByteArray bytesOf(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

// Spells out the stored line independently of StartPage, including the blank before each type's
// equals sign. Only the code varies: 5 gives a type XPOSITION of "5", while the button's 303 and
// 30 stay fixed.
QByteArray expectedStartPageLine(int code) {
    return "<favorite><teamID><type XPOSITION =\"" + QByteArray::number(code)
           + "\"></type><button XPOSITION =\"303\" YPOSITION =\"30\"></button></teamID></favorite>";
}

// A large document, so that a write that is not one step would show a mixture.
std::string bigDocument(char fill, int kilobytes) {
    // The tags add 43 bytes to the filler, so 64 kilobytes gives 65,536 + 43 = 65,579 bytes. The
    // result is well-formed XML as long as the fill character is plain text.
    std::string s = "<team><Info><mascot>";
    s.append(std::size_t(kilobytes) * 1024, fill);
    s += "</mascot></Info></team>";
    return s;
}

// Gives each test its own app, storage and server folders, with real storage and HTTP objects over
// them. The server and the refresh object stay null until serve() is called, so tests of the
// start-page file run without any network.
class StoredFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(appDir.isValid() && storageDir.isValid() && serverDir.isValid());
        storage = std::make_shared<platform::DesktopStorage>(appDir.path(), storageDir.path());
        http = std::make_shared<platform::DesktopHttp>();
    }
    void TearDown() override {
        // A test that stops early may leave answers held, so they are let go before the server is
        // stopped. The null checks matter because TearDown also runs for tests that never called
        // serve(), and after a failed SetUp.
        if (server)
            server->releaseAll(kTeamPath);
        // Taken down from user to used: the refresh object was built from the storage and HTTP
        // objects, so it goes first, and the server stops only after its client is gone.
        refresh.reset();
        http.reset();
        storage.reset();
        if (server)
            server->stop();
    }

    // Starts the test server, with settings.xml naming its team data path. Only the tests that
    // download start one, and each of them waits for an answer before it ends: a server stopped
    // before it has begun to listen may never stop.
    void serve() {
        // An assertion that fails in a helper returns only from that helper. Callers therefore
        // wrap serve() in ASSERT_NO_FATAL_FAILURE, or the test would go on with a null refresh
        // object.
        server = std::make_unique<demo::ContentServer>(serverDir.path().toStdString());
        ASSERT_TRUE(server->start(0));
        // Read only after start, because port 0 leaves the choice of port to the system and the
        // address is not known before.
        address = QString::fromStdString(server->address());
        setTeamLink(address + QString::fromStdString(kTeamPath));
        refresh = std::make_unique<shell::TeamDataRefresh>(storage, http, address);
    }

    // Replaces the whole settings file in the app folder, not the storage folder. The link is
    // inserted without XML escaping, so it must hold no quote, ampersand or angle bracket.
    void setTeamLink(const QString& link) {
        ASSERT_TRUE(writeFile(appDir.filePath("settings.xml"),
                              "<?xml version=\"1.0\" standalone=\"yes\"?>\n<news>\n\t<Info>\n\t\t"
                              "<team link=\"" + link.toUtf8() + "\" />\n\t\t<version>14.5.0</version>"
                              "\n\t</Info>\n</news>\n"));
    }
    QString stored(const QString& name) const { return storageDir.filePath(name); }
    std::optional<QByteArray> storedBytes(const QString& name) const { return readFile(stored(name)); }
    // A missing file compares as nullopt and a partial one as different bytes, so both simply keep
    // the wait going; false means the time-out passed.
    bool waitForStored(const QString& name, const QByteArray& expected) {
        return waitUntil([&] { return storedBytes(name) == expected; });
    }

    // Declared first and so destroyed last: the folders are removed only after the objects that
    // work in them.
    QTemporaryDir appDir, storageDir, serverDir;
    std::unique_ptr<demo::ContentServer> server;
    QString address;
    std::shared_ptr<platform::DesktopStorage> storage;
    std::shared_ptr<platform::DesktopHttp> http;
    std::unique_ptr<shell::TeamDataRefresh> refresh;
};

// --- the team data refresh and the positions download ----------------------------------

TEST_F(StoredFilesTest, DownloadsAreStoredByteForByte) {
    ASSERT_NO_FATAL_FAILURE(serve());
    // Not UTF-8, CR LF, a declaration naming another encoding, a comment after the root.
    const std::string team = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<t>\xe9\xff</t>\r\n<!-- end -->";
    const std::string positions = "<coords><mlb XPOSITION=\"-1600\" YPOSITION=\"0\"/></coords>\n";
    server->setBody(kTeamPath, team, "application/xml");
    server->setBody("/coords.xml", positions, "text/xml");

    // Asked back to back without waiting, so each answer must also find its own file while the
    // other download may still be under way.
    refresh->refresh();
    refresh->downloadPositions();

    EXPECT_TRUE(waitForStored(shell::files::kTeamData, bytesOf(team)));
    EXPECT_TRUE(waitForStored(shell::files::kPositions, bytesOf(positions)));
}

// Two refreshes in flight: whichever download completes last is the copy that stays, whole;
// at no moment does the stored file hold anything but one of the documents.
class LaterCompletionWins : public StoredFilesTest, public ::testing::WithParamInterface<bool> {};

// The server holds both answers, and the test lets them go one at a time in the order the
// parameter picks. Each poll of the stored file also checks that it is one of the three known
// documents.
TEST_P(LaterCompletionWins, InEitherOrder) {
    ASSERT_NO_FATAL_FAILURE(serve());
    const bool firstRequestCompletesFirst = GetParam();
    // Different letters and different lengths: if the shorter document were written over the
    // longer without truncation, the tail of the longer would show.
    const std::string docs[2] = {bigDocument('a', 1024), bigDocument('b', 1536)};
    const QByteArray previous = "<team><Info><mascot>previous</mascot></Info></team>";
    // Needed for the wholeness check, which counts a missing file as a failure: polling starts
    // before the first download has been stored.
    ASSERT_TRUE(writeFile(stored(shell::files::kTeamData), previous));
    server->setBodies(kTeamPath, {docs[0], docs[1]}, "application/xml");
    // Must come before the refreshes, or the first answer could go out before the second request
    // has arrived.
    server->hold(kTeamPath);

    refresh->refresh();
    refresh->refresh();
    // The requests go out from the app's event loop, so wait by running it.
    ASSERT_TRUE(waitUntil([&] { return server->requestCount(kTeamPath) == 2; }));

    // With the parameter true the order is 0 then 1; with false it is 1 then 0. The index picks
    // both the request to release and the document expected in storage.
    const int first = firstRequestCompletesFirst ? 0 : 1;
    const int second = 1 - first;
    bool onlyWholeCopies = true;
    auto storedIs = [&](int doc) {
        const auto bytes = storedBytes(shell::files::kTeamData);
        const bool whole = bytes == previous || bytes == bytesOf(docs[0]) || bytes == bytesOf(docs[1]);
        // Once false it stays false, so a single bad sample in any poll is still reported at the
        // end of the test.
        onlyWholeCopies = onlyWholeCopies && whole;
        return bytes == bytesOf(docs[doc]);
    };

    server->release(kTeamPath, first);
    // Waiting for this copy to be stored before the next release is what fixes the order of
    // completion; releasing both at once would leave it to chance.
    ASSERT_TRUE(waitUntil([&] { return storedIs(first); }));
    server->release(kTeamPath, second);
    ASSERT_TRUE(waitUntil([&] { return storedIs(second); }));
    EXPECT_TRUE(onlyWholeCopies);
}

INSTANTIATE_TEST_SUITE_P(Order, LaterCompletionWins, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "FirstRequestFirst" : "SecondRequestFirst");
});

// One way for a download to fail. Rows that give no body serve a well-formed 64-kilobyte document,
// so that only the fault can be the reason for storing nothing.
struct FailureCase {
    const char* label;
    demo::Fault fault;
    bool storedBefore;
    std::string body = bigDocument('x', 64); // what the server answers with
    // Prints the label alone; otherwise googletest would dump the object's raw bytes in its
    // messages.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }
};

class FailedDownload : public StoredFilesTest, public ::testing::WithParamInterface<FailureCase> {};

// Nothing signals that a download was dropped, so the test proves it indirectly: it waits for the
// failing request to arrive, then asks for a good download and looks at the team data once that
// one is stored.
TEST_P(FailedDownload, StoresNothing) {
    ASSERT_NO_FATAL_FAILURE(serve());
    const QByteArray previous = "<team><Info><mascot>previous</mascot></Info></team>";
    if (GetParam().storedBefore) {
        ASSERT_TRUE(writeFile(stored(shell::files::kTeamData), previous));
    }
    server->setBody(kTeamPath, GetParam().body, "application/xml");
    server->setFault(kTeamPath, GetParam().fault);
    const std::string positions = "<coords><mlb XPOSITION=\"0\" YPOSITION=\"0\"/></coords>";
    server->setBody("/coords.xml", positions);

    refresh->refresh();
    ASSERT_TRUE(waitUntil([&] { return server->requestCount(kTeamPath) == 1; }));
    // A download asked after the failed one has been answered, stored once it completes: by
    // then the failed answer has been handled too.
    refresh->downloadPositions();
    ASSERT_TRUE(waitForStored(shell::files::kPositions, bytesOf(positions)));

    const auto bytes = storedBytes(shell::files::kTeamData);
    if (GetParam().storedBefore) {
        EXPECT_EQ(bytes, previous);
    } else {
        // Asks for no file at all; an empty file left behind would fail here.
        EXPECT_FALSE(bytes.has_value());
    }
}

// The first four rows fail by status code or a broken transfer, the rest by content. The HTML rows
// leave a br element open, so they are not well-formed XML. The size row serves 2049 × 1024 + 43 =
// 2,098,219 bytes of sound XML, so only its length can rule it out, whereas the 1536-kilobyte
// document above is stored.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FailedDownload,
    ::testing::Values(FailureCase{"NotFound", demo::Fault{0, 404, false}, true},
                      FailureCase{"ServerError", demo::Fault{0, 500, false}, true},
                      FailureCase{"CutShort", demo::Fault{0, 0, true}, true},
                      FailureCase{"ServerErrorOnFirstRun", demo::Fault{0, 500, false}, false},
                      // Answers with status 200 whose body is no team data document.
                      FailureCase{"HtmlErrorPage", {}, true,
                                  "<!DOCTYPE html>\n<html><head><title>Oops</title></head><body><p>Error<br>"
                                  "try later</body></html>"},
                      FailureCase{"EmptyBody", {}, true, ""},
                      FailureCase{"Json", {}, true, "{\"error\": \"maintenance\"}"},
                      FailureCase{"CutShortWithoutLength", {}, true, "<team><Info><mascot>half"},
                      FailureCase{"LongerThanItsSizeLimit", {}, true, bigDocument('x', 2049)},
                      FailureCase{"HtmlOnFirstRun", {}, false, "<html><body>Not here<br></body></html>"}),
    cases::ByLabel{});

// The same proof as FailedDownload with the roles exchanged: here the positions answer is
// unusable, its hr element never closed, and the team data download marks the moment to look.
TEST_F(StoredFilesTest, PositionsAnsweredWithAnErrorPageKeepThePreviousCopy) {
    ASSERT_NO_FATAL_FAILURE(serve());
    const QByteArray previous = "<coords><mlb XPOSITION=\"-800\" YPOSITION=\"0\"/></coords>";
    ASSERT_TRUE(writeFile(stored(shell::files::kPositions), previous));
    server->setBody("/coords.xml", "<html><body><h1>502 Bad Gateway</h1><hr></body></html>", "text/html");
    const std::string team = "<team><Info><mascot>after</mascot></Info></team>";
    server->setBody(kTeamPath, team);

    refresh->downloadPositions();
    ASSERT_TRUE(waitUntil([&] { return server->requestCount("/coords.xml") == 1; }));
    refresh->refresh();
    ASSERT_TRUE(waitForStored(shell::files::kTeamData, bytesOf(team)));
    EXPECT_EQ(storedBytes(shell::files::kPositions), previous);
}

TEST_F(StoredFilesTest, InstalledServicesAndTheContentServerSetting) {
    ASSERT_NO_FATAL_FAILURE(serve());
    platform::Services services;
    services.storage = storage;
    services.http = http;
    services.settings = std::make_shared<platform::Settings>();
    // The fixture passes the address without a slash; this one ends in a slash, and the positions
    // request must still arrive at /coords.xml.
    services.settings->contentServer = address + "/"; // one slash between address and path
    platform::Services::install(services);
    // Its destructor installs empty services again even when an ASSERT leaves the test early, so
    // later tests do not inherit this test's storage and HTTP.
    struct Uninstall {
        ~Uninstall() { platform::Services::install({}); }
    } uninstall;

    server->setBody(kTeamPath, "<team>installed</team>");
    server->setBody("/coords.xml", "<c><mlb XPOSITION=\"-800\"/></c>");
    // Built without arguments, as are the StartPage and the readDocument call below, so all of
    // them depend on the services installed above.
    shell::TeamDataRefresh installed;
    installed.refresh();
    installed.downloadPositions();
    ASSERT_TRUE(waitForStored(shell::files::kTeamData, "<team>installed</team>"));
    ASSERT_TRUE(waitForStored(shell::files::kPositions, "<c><mlb XPOSITION=\"-800\"/></c>"));

    std::optional<double> x;
    shell::files::readDocument(Folder::Storage, shell::files::kPositions,
                               [&](const shell::TeamData& d) { x = d.number(u"mlb", u"XPOSITION"); });
    ASSERT_TRUE(waitUntil([&] { return x.has_value(); }));
    EXPECT_EQ(*x, -800.0);
    EXPECT_TRUE(shell::StartPage().write(5));
    EXPECT_EQ(storedBytes(shell::files::kStartPage), expectedStartPageLine(5));
}

TEST_F(StoredFilesTest, EveryRefreshReadsTheTeamLinkAfresh) {
    ASSERT_NO_FATAL_FAILURE(serve());
    server->setBody(kTeamPath, "<team>first</team>");
    server->setBody("/assets/mlb/other.xml", "<team>second</team>");
    refresh->refresh();
    // The first copy must be stored before settings.xml changes, since a refresh reads its link
    // asynchronously and could otherwise pick up the second one.
    ASSERT_TRUE(waitForStored(shell::files::kTeamData, "<team>first</team>"));

    setTeamLink(address + "/assets/mlb/other.xml");
    refresh->refresh();
    EXPECT_TRUE(waitForStored(shell::files::kTeamData, "<team>second</team>"));
    // Still one request on the old path: the second refresh went to the new link only, not to
    // both.
    EXPECT_EQ(server->requestCount(kTeamPath), 1);
}

TEST_F(StoredFilesTest, UnusableSettingsStartNoDownload) {
    ASSERT_NO_FATAL_FAILURE(serve());
    // A usable document is on offer, so a refresh that wrongly went ahead would both raise the
    // request count and leave a stored file.
    server->setBody(kTeamPath, "<team>fresh</team>");
    // The last two rows carry a working address. One has the team element directly under news
    // instead of under Info, the other lacks the closing news tag, so neither may be used although
    // the link itself is good.
    const QByteArray settings[] = {
        "<news><Info><team /></Info></news>",                    // no link
        "<news><Info><team link=\"\" /></Info></news>",          // empty link
        "<news><team link=\"" + address.toUtf8() + "/assets/mlb/NYM13.xml\" /></news>", // off chain
        "<news><Info><team link=\"" + address.toUtf8() + "/assets/mlb/NYM13.xml\" /></Info>", // cut
    };
    for (const QByteArray& text : settings) {
        ASSERT_TRUE(writeFile(appDir.filePath("settings.xml"), text));
        refresh->refresh();
    }
    // The fifth case: no settings file at all.
    QFile::remove(appDir.filePath("settings.xml"));
    refresh->refresh();

    // The positions download asked last is stored after every settings read above has completed.
    server->setBody("/coords.xml", "<c/>");
    refresh->downloadPositions();
    ASSERT_TRUE(waitForStored(shell::files::kPositions, "<c/>"));
    EXPECT_EQ(server->requestCount(kTeamPath), 0);
    EXPECT_FALSE(storedBytes(shell::files::kTeamData).has_value());
}

// --- the start-page file ---------------------------------------------------------------

TEST_F(StoredFilesTest, StartPageWriteReplacesTheFileWithTheExactLine) {
    shell::StartPage startPage(storage);
    // Longer than any line written, so that a write that does not replace the whole file shows.
    ASSERT_TRUE(writeFile(stored("defaultView.xml"), QByteArray(4096, ' ') + "<old/>"));
    // Each pass overwrites the line of the pass before, so replacement is tested between written
    // lines too, not only over the long first file.
    for (int code : {1, 2, 3, 4, 5, 7}) {
        ASSERT_TRUE(startPage.write(code)) << code;
        // Blocking: the file is whole before write returns.
        const auto bytes = storedBytes("defaultView.xml");
        EXPECT_EQ(bytes, expectedStartPageLine(code)) << code;

        // A missing file becomes an empty array, which fails the assertion below instead of
        // dereferencing an empty optional.
        const auto doc = shell::TeamData::parseBytes(bytes.value_or(QByteArray()));
        ASSERT_TRUE(doc.has_value());
        // Closes the circle: the code that was written is the one read back by the parser and
        // pageCode.
        EXPECT_EQ(shell::StartPage::pageCode(*doc), code);
        EXPECT_EQ(doc->number(u"teamID/button", u"XPOSITION"), 303.0);
        EXPECT_EQ(doc->number(u"teamID/button", u"YPOSITION"), 30.0);
    }
}

TEST_F(StoredFilesTest, StartPageWriteThatCannotBeDoneReportsIt) {
    shell::StartPage startPage(storage);
    ASSERT_TRUE(startPage.write(4));
    // 8 and -1 lie just outside the codes 0 to 7 that pageCode accepts. A refused write must
    // return false and leave the line for code 4 untouched.
    EXPECT_FALSE(startPage.write(8));
    EXPECT_FALSE(startPage.write(-1));
    EXPECT_EQ(storedBytes("defaultView.xml"), expectedStartPageLine(4));

    // A start-page file that cannot be replaced (here a folder stands in its place).
    shell::StartPage blocked(std::make_shared<platform::DesktopStorage>(appDir.path(), storageDir.filePath("blocked")));
    // The folder bears the file's own name, so the write can neither open it as a file nor put one
    // in its place.
    ASSERT_TRUE(QDir().mkpath(storageDir.filePath("blocked/defaultView.xml")));
    EXPECT_FALSE(blocked.write(1));
}

TEST_F(StoredFilesTest, FirstRunCopyOnlyWhenNoStoredCopy) {
    const QByteArray shipped =
        "<favorite><teamID><type XPOSITION =\"0\"></type><team YPOSITION =\"0\"></team></teamID></favorite>";
    ASSERT_TRUE(writeFile(appDir.filePath("defaultView.xml"), shipped));
    shell::StartPage startPage(storage);

    startPage.copyOnFirstRun();
    EXPECT_EQ(storedBytes("defaultView.xml"), shipped);

    // The stored copy now differs from the shipped one, so a second copy that ignored it would
    // bring back code 0 and show in the last check.
    ASSERT_TRUE(startPage.write(3));
    startPage.copyOnFirstRun();
    EXPECT_EQ(storedBytes("defaultView.xml"), expectedStartPageLine(3));
}

TEST_F(StoredFilesTest, StoredDocumentsAreReadThroughTheirUrlLater) {
    // The blanks inside the attribute are deliberate: the number must still read as -2400.
    ASSERT_TRUE(writeFile(stored("data/coords.xml"), "<c><mlb XPOSITION=\" -2400 \"/></c>"));
    ASSERT_TRUE(writeFile(stored("data/currentMLB.xml"), "<team><Info>cut short"));

    std::optional<double> x;
    // Counts callbacks that must not run. It is checked only at the end, after a later read has
    // completed, because a zero seen earlier could merely mean the reads were still pending.
    int reads = 0;
    shell::files::readDocument(*storage, Folder::Storage, shell::files::kPositions,
                               [&](const shell::TeamData& d) { x = d.number(u"mlb", u"XPOSITION"); });
    // Neither a missing file nor a malformed one completes.
    shell::files::readDocument(*storage, Folder::Storage, "data/missing.xml", [&](const shell::TeamData&) { ++reads; });
    shell::files::readDocument(*storage, Folder::Storage, shell::files::kTeamData, [&](const shell::TeamData&) { ++reads; });
    EXPECT_FALSE(x.has_value()); // completes later, never inside the call
    ASSERT_TRUE(waitUntil([&] { return x.has_value(); }));
    EXPECT_EQ(*x, -2400.0);

    // A read asked after the others completes after them.
    bool last = false;
    shell::files::readDocument(*storage, Folder::Storage, shell::files::kPositions,
                               [&](const shell::TeamData&) { last = true; });
    ASSERT_TRUE(waitUntil([&] { return last; }));
    EXPECT_EQ(reads, 0);
}

// A code of nullopt means the document is readable but names no page, which differs from code 0.
struct PageCodeCase {
    const char* label;
    const char* text;
    std::optional<int> code;
    friend void PrintTo(const PageCodeCase& c, std::ostream* os) { *os << c.label; }
};

class StartPageCode : public ::testing::TestWithParam<PageCodeCase> {};

TEST_P(StartPageCode, ReadsTheTypeCode) {
    const auto doc = shell::TeamData::parse(GetParam().text);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(shell::StartPage::pageCode(*doc), GetParam().code);
}

// A missing attribute or type element counts as 0, just like the shipped file. 7 is the highest
// code accepted, blanks around it are ignored, and 8, 1.5, -1 and a word give no code rather than
// being rounded or clamped.
INSTANTIATE_TEST_SUITE_P(
    Table, StartPageCode,
    ::testing::Values(
        PageCodeCase{"shipped", "<favorite><teamID><type XPOSITION =\"0\"></type><team YPOSITION =\"0\"></team></teamID></favorite>", 0},
        PageCodeCase{"info", "<f><teamID><type XPOSITION=\"6\"/></teamID></f>", 6},
        PageCodeCase{"photo", "<f><teamID><type XPOSITION=\" 7 \"/></teamID></f>", 7},
        PageCodeCase{"noAttribute", "<f><teamID><type/></teamID></f>", 0},
        PageCodeCase{"noType", "<f><teamID/></f>", 0},
        PageCodeCase{"beyond", "<f><teamID><type XPOSITION=\"8\"/></teamID></f>", std::nullopt},
        PageCodeCase{"fraction", "<f><teamID><type XPOSITION=\"1.5\"/></teamID></f>", std::nullopt},
        PageCodeCase{"negative", "<f><teamID><type XPOSITION=\"-1\"/></teamID></f>", std::nullopt},
        PageCodeCase{"word", "<f><teamID><type XPOSITION=\"news\"/></teamID></f>", std::nullopt}),
    cases::ByLabel{});

// The shipped document has a team element where written lines have a button, so both lookups find
// nothing and must give 0.0 instead of no value; a written line gives 303 and 30.
TEST(ShippedStartPage, GivesCodeZeroAndMarkerAtOrigin) {
    const auto doc = shell::TeamData::parse(
        "<favorite><teamID><type XPOSITION =\"0\"></type><team YPOSITION =\"0\"></team></teamID></favorite>");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->number(u"teamID/button", u"XPOSITION"), 0.0);
    EXPECT_EQ(doc->number(u"teamID/button", u"YPOSITION"), 0.0);
}

// --- the shipped app folder ------------------------------------------------------------

TEST(BuiltAppFolder, HoldsTheShippedFiles) {
    const QString folder = QStringLiteral(DUGBY_BUILT_APP_FOLDER);
    EXPECT_EQ(readFile(folder + "/defaultView.xml"),
              QByteArray("<favorite><teamID><type XPOSITION =\"0\"></type><team YPOSITION =\"0\"></team></teamID></favorite>"));

    const auto settingsBytes = readFile(folder + "/settings.xml");
    ASSERT_TRUE(settingsBytes.has_value());
    // Checked on the raw bytes, because the declaration and the line break after it cannot be seen
    // in the parsed document's elements.
    EXPECT_TRUE(settingsBytes->startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>\n<news>"));
    const auto settings = shell::TeamData::parseBytes(*settingsBytes);
    ASSERT_TRUE(settings.has_value());
    // An empty path names the root element itself, which is why the paths below start at Info and
    // not at news.
    EXPECT_EQ(settings->element(u"").tagName(), "news");
    // The team link's host is the content server the app is built for.
    QString server = platform::Settings::defaults().contentServer;
    // Drops any trailing slashes so that the path appended below, which begins with one, does not
    // produce a double slash.
    while (server.endsWith(u'/'))
        server.chop(1);
    EXPECT_EQ(settings->attribute(u"Info/team", u"link"), server + "/assets/mlb/NYM13.xml");
    EXPECT_EQ(settings->text(u"Info/version"), "14.5.0");
}

} // namespace
