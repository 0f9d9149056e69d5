// The content server against itself on a free loopback port.
#include "demo/server/ContentServer.h"

#include <httplib.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

using namespace std::chrono_literals;

namespace {

// Creates missing parent folders first, since opening a file for writing does not. The file is
// closed when it goes out of scope, so its bytes are on disk when the function returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives 8 x 256 = 2048 bytes in which the byte at position p has the value p % 256. Zero bytes and
// line ends are included, so any text handling on the way would show. The range test relies on
// this length.
std::string allBytes() {
    std::string bytes;
    for (int round = 0; round < 8; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.push_back(static_cast<char>(b));
    return bytes;
}

// A root folder with a few files, and a secret beside it that must never be served.
class ServerTest : public ::testing::Test {
protected:
    // The served folder is a subfolder of the temporary one, which leaves room for a file just
    // outside it. A fatal failure here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath("root");
        writeFile(dir.filePath("secret.txt"), "not for you");
        writeFile(root + "/assets/team.xml", "<team><Info/></team>");
        writeFile(root + "/assets/scores/mlb.php", "<rss><channel/></rss>");
        writeFile(root + "/img/pic.png", QByteArray::fromStdString(allBytes()));
        writeFile(root + "/mlb/standings.json", "{\"standing\": []}");
        server = std::make_unique<demo::ContentServer>(root.toStdString());
        ASSERT_TRUE(server->start(0));
    }

    httplib::Client client() const {
        httplib::Client c(server->address());
        // A request that gets no answer fails after 30 seconds instead of blocking the test run.
        c.set_read_timeout(30, 0);
        c.set_url_encode(false);  // send paths exactly as the test writes them
        return c;
    }

    // Members are destroyed in reverse order, so the server goes before the temporary folder it
    // serves is removed.
    QTemporaryDir dir;
    QString root;
    std::unique_ptr<demo::ContentServer> server;
};

TEST_F(ServerTest, ServesFilesByteForByteWithTheirContentType) {
    struct Case {
        const char* path;
        std::string body;
        const char* type;
    };
    // The .php file must go out as XML like the .xml file, because it holds a ready-made feed and
    // is not run.
    const Case cases[] = {
        {"/assets/team.xml", "<team><Info/></team>", "text/xml; charset=utf-8"},
        {"/assets/scores/mlb.php", "<rss><channel/></rss>", "text/xml; charset=utf-8"},
        {"/img/pic.png", allBytes(), "image/png"},
        {"/mlb/standings.json", "{\"standing\": []}", "application/json"},
    };
    auto c = client();
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.path);
        const auto res = c.Get(tc.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, tc.body);
        EXPECT_EQ(res->get_header_value("Content-Type"), tc.type);
    }
}

// A folder gives 404 with or without the final slash, and so does the root. The server offers
// neither a listing nor an index page.
TEST_F(ServerTest, MissingPathsAndFoldersAre404) {
    auto c = client();
    for (const char* path : {"/nothing.xml", "/assets/", "/assets", "/"}) {
        SCOPED_TRACE(path);
        const auto res = c.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
    }
}

TEST_F(ServerTest, RefusesPathsThatClimbOutOfTheRoot) {
    auto c = client();
    // The forms are plain dots, dots after a real folder, percent-encoded dots in both cases, an
    // encoded slash, encoded backslashes and an encoded zero byte. They reach the server as
    // written only because client() turns URL encoding off.
    for (const char* path : {"/../secret.txt", "/assets/../../secret.txt", "/%2e%2e/secret.txt",
                             "/assets/%2E%2E/%2e%2e/secret.txt", "/..%2fsecret.txt", "/assets/..%5c..%5csecret.txt",
                             "/img/pic.png%00.xml"}) {
        SCOPED_TRACE(path);
        const auto res = c.Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 403);
        EXPECT_EQ(res->body.find("not for you"), std::string::npos);
    }
    // A name that merely contains two dots is an ordinary name.
    writeFile(root + "/a..b.xml", "<ok/>");
    const auto res = c.Get("/a..b.xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(ServerTest, RefusesLinksThatLeadOutOfTheRoot) {
    // On Unix this makes a symbolic link. Its request path contains no dots, so only following the
    // link shows that it leads outside the root.
    ASSERT_TRUE(QFile::link(dir.filePath("secret.txt"), root + "/leak.txt"));
    const auto res = client().Get("/leak.txt");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
}

TEST_F(ServerTest, StatusFaultAnswersWithThatStatus) {
    auto c = client();
    for (int status : {404, 500, 503}) {
        SCOPED_TRACE(status);
        // The fields are the delay in milliseconds, the status and the cut flag, with 0 or false
        // leaving that part off. Setting a fault again for the same path takes the place of the
        // earlier status.
        server->setFault("/assets/team.xml", demo::Fault{0, status, false});
        const auto res = c.Get("/assets/team.xml");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, status);
        EXPECT_EQ(res->body.find("<team>"), std::string::npos);
    }
    server->clearFaults();
    const auto res = c.Get("/assets/team.xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

// Covers a normal body and an empty one. For the empty body the server must still announce at
// least one byte, or there would be nothing to fall short of.
TEST_F(ServerTest, CutFaultLeavesTheBodyShortOfItsLength) {
    server->setFault("/img/pic.png", demo::Fault{0, 0, true});
    server->setFault("/empty.txt", demo::Fault{0, 0, true});
    server->setBody("/empty.txt", "");
    auto c = client();
    for (const char* path : {"/img/pic.png", "/empty.txt"}) {
        SCOPED_TRACE(path);
        std::size_t received = 0;
        std::string announced;
        // The first callback sees the headers before the body arrives, and the second adds up the
        // pieces. Both return true to continue. They are needed because the result itself is empty
        // after a cut connection.
        const auto res = c.Get(
            path, [&](const httplib::Response& r) { announced = r.get_header_value("Content-Length"); return true; },
            [&](const char*, std::size_t length) { received += length; return true; });
        EXPECT_FALSE(res);  // the client sees the connection end before the promised length
        // Stops the test before std::stoul, which throws on an empty string.
        ASSERT_FALSE(announced.empty());
        EXPECT_LT(received, std::stoul(announced));
    }
    // Other paths are untouched.
    const auto res = c.Get("/assets/team.xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "<team><Info/></team>");
}

TEST_F(ServerTest, DelayFaultStillAnswersInFull) {
    server->setFault("/assets/team.xml", demo::Fault{200, 0, false});
    QElapsedTimer timer;
    // The timer starts before the request is sent, so the measured time includes the whole delay.
    // There is no upper limit, since that would depend on the load of the machine.
    timer.start();
    const auto res = client().Get("/assets/team.xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "<team><Info/></team>");
    EXPECT_GE(timer.elapsed(), 200);  // the server waits at least that long
}

TEST_F(ServerTest, ReplacedBodiesServeOnePerRequestThenTheLast) {
    // Bodies are used up one per request, and the last one stays, so the third request gets
    // "second" again. No type is given, and the answer keeps the one that belongs to .xml.
    server->setBodies("/assets/team.xml", {"first", "second"});
    server->setBody("/virtual.json", "{}", "application/json");
    auto c = client();
    for (const char* expected : {"first", "second", "second"}) {
        const auto res = c.Get("/assets/team.xml");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, expected);
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/xml; charset=utf-8");
    }
    const auto res = c.Get("/virtual.json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "{}");
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    // Removing the replacements brings back the file on disk, which they never changed.
    server->clearBodies();
    const auto file = c.Get("/assets/team.xml");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, "<team><Info/></team>");
}

// Lets the second of two requests finish first, to show that a test can control the order of
// answers. Each request takes its body by order of arrival, not by order of release.
TEST_F(ServerTest, HeldRequestsCompleteInTheOrderOfRelease) {
    const std::string path = "/assets/team.xml";
    server->setBodies(path, {"older", "newer"});
    server->hold(path);
    // Each call makes its own client, so the two requests use separate connections and can wait at
    // the same time.
    auto fetch = [this, path] {
        const auto res = client().Get(path);
        return res ? res->body : std::string("failed");
    };
    auto a = std::async(std::launch::async, fetch);
    // The second request may start only after the first has arrived. Otherwise the two threads
    // would race, and it would be open which one gets "older".
    ASSERT_TRUE(server->waitForRequests(path, 1, 10s));
    auto b = std::async(std::launch::async, fetch);
    ASSERT_TRUE(server->waitForRequests(path, 2, 10s));

    // The index counts arrivals from 0, so this releases the request of b while a stays held.
    server->release(path, 1);
    ASSERT_EQ(b.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(b.get(), "newer");
    EXPECT_EQ(a.wait_for(0s), std::future_status::timeout);  // still held

    server->release(path, 0);
    EXPECT_EQ(a.get(), "older");

    // Ends the hold on the path, so the next request is answered at once. It gets "newer", the
    // last body in the list.
    server->releaseAll(path);
    const auto res = client().Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "newer");
}

TEST_F(ServerTest, StopEndsHeldAndDelayedRequests) {
    server->hold("/assets/team.xml");
    // The delay of 60 seconds is longer than both the 10-second waits below and the client's
    // 30-second timeout. If the request ends within 10 seconds, stop() must have ended it.
    server->setFault("/img/pic.png", demo::Fault{60000, 0, false});
    auto held = std::async(std::launch::async, [this] { return client().Get("/assets/team.xml").error(); });
    auto slow = std::async(std::launch::async, [this] { return client().Get("/img/pic.png").error(); });
    // Both requests must have reached the server before stop(), or the test would only show that a
    // stopped server refuses connections.
    ASSERT_TRUE(server->waitForRequests("/assets/team.xml", 1, 10s));
    ASSERT_TRUE(server->waitForRequests("/img/pic.png", 1, 10s));
    server->stop();
    EXPECT_EQ(held.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(slow.wait_for(10s), std::future_status::ready);
    EXPECT_FALSE(server->isRunning());
}

TEST_F(ServerTest, CountsRequestsPerPath) {
    auto c = client();
    c.Get("/assets/team.xml");
    c.Get("/assets/team.xml");
    // A request for a missing file counts too, so tests can see what was asked for and not only
    // what was served.
    c.Get("/nothing.xml");
    EXPECT_EQ(server->requestCount("/assets/team.xml"), 2);
    EXPECT_EQ(server->requestCount("/nothing.xml"), 1);
    EXPECT_EQ(server->requestCount("/img/pic.png"), 0);
    server->resetCounts();
    EXPECT_EQ(server->requestCount("/assets/team.xml"), 0);
}

TEST_F(ServerTest, CountersStayBoundedWhateverPathsAreAsked) {
    auto c = client();
    server->setBody("/switched.xml", "<s/>");
    // 4200 different paths exceed the limit of 4096 counters. Paths 0 to 4095 get one each, and
    // from 4096 on new unknown paths are no longer counted.
    for (int i = 0; i < 4200; ++i)
        c.Get("/unknown/" + std::to_string(i));
    EXPECT_EQ(server->requestCount("/unknown/0"), 1);
    EXPECT_EQ(server->requestCount("/unknown/4095"), 1);
    EXPECT_EQ(server->requestCount("/unknown/4096"), 0);
    // Paths counted before, and paths with a switch, are still counted.
    c.Get("/unknown/0");
    // This path is first requested when the counters are full. It is counted all the same, because
    // setBody() gave it a switch.
    c.Get("/switched.xml");
    EXPECT_EQ(server->requestCount("/unknown/0"), 2);
    EXPECT_EQ(server->requestCount("/switched.xml"), 1);
}

// Twenty "0-" ranges of one file once answered with twenty copies of it.
TEST_F(ServerTest, OneRangeIsServedSeveralAreRefused) {
    auto c = client();
    const std::string bytes = allBytes();
    // Both ends of a range are included, so 10-19 is ten bytes.
    const auto one = c.Get("/img/pic.png", {{"Range", "bytes=10-19"}});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->status, 206);
    EXPECT_EQ(one->body, bytes.substr(10, 10));
    std::string many = "bytes=0-";
    for (int i = 1; i < 20; ++i)
        many += ",0-";
    const auto refused = c.Get("/img/pic.png", {{"Range", many}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 416);
    EXPECT_LT(refused->body.size(), bytes.size());
    // The file has 2048 bytes, so this range lies wholly past its end. The answer must be neither
    // the full file nor a long body.
    const auto beyond = c.Get("/img/pic.png", {{"Range", "bytes=5000-6000"}});
    ASSERT_TRUE(beyond);
    EXPECT_NE(beyond->status, 200);
    EXPECT_TRUE(beyond->body.size() < 100);
    // Two short ranges that do not overlap are refused as well. The number of ranges decides, not
    // the amount of data asked for.
    const auto two = c.Get("/img/pic.png", {{"Range", "bytes=0-1,5-6"}});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->status, 416);
}

TEST_F(ServerTest, StartsOnFreePortsAndAgainAfterStop) {
    demo::ContentServer other(root.toStdString());
    ASSERT_TRUE(other.start(0));
    EXPECT_GT(other.port(), 0);
    EXPECT_NE(other.port(), server->port());
    EXPECT_EQ(other.address(), "http://127.0.0.1:" + std::to_string(other.port()));

    // A port already in use makes start() return false. The running server keeps its port and is
    // used again below.
    demo::ContentServer clash(root.toStdString());
    EXPECT_FALSE(clash.start(other.port()));
    EXPECT_FALSE(other.start(0));  // already running

    other.stop();
    // The new start may get another port, so the address is read again for the request that
    // follows.
    ASSERT_TRUE(other.start(0));
    const auto res = httplib::Client(other.address()).Get("/assets/team.xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST(FaultSwitch, ParsesTheCommandLineForms) {
    struct Case {
        const char* text;
        bool ok;
        demo::Fault expected;
    };
    // 99 and 600 lie just outside the accepted status range. "delay:5s" shows that the whole text
    // after the colon must be a number, and "delay:-1" that it must not be negative.
    const Case cases[] = {
        {"delay:250", true, {250, 0, false}}, {"status:404", true, {0, 404, false}},
        {"cut", true, {0, 0, true}},          {"delay:", false, {}},
        {"delay:-1", false, {}},              {"delay:5s", false, {}},
        {"status:99", false, {}},             {"status:600", false, {}},
        {"status:abc", false, {}},            {"slow", false, {}},
        {"", false, {}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.text);
        // A fresh fault for each case lets the checks below also show that a rejected text leaves
        // the fault at its default values.
        demo::Fault fault;
        EXPECT_EQ(demo::applyFaultSwitch(tc.text, fault), tc.ok);
        EXPECT_EQ(fault.delayMs, tc.expected.delayMs);
        EXPECT_EQ(fault.status, tc.expected.status);
        EXPECT_EQ(fault.cut, tc.expected.cut);
    }
}

TEST(ServerProgram, ListensOnTheGivenPortWithFaultsFromTheCommandLine) {
    QTemporaryDir dir;
    writeFile(dir.filePath("a.xml"), "<a/>");
    writeFile(dir.filePath("b.xml"), "<b/>");
    QProcess program;
    // Port 0 avoids clashes with other programs. The two faults name the same path and must add
    // up: the later delay must not wipe out the status, which is checked below.
    program.start(DUGBY_DEMO_SERVER_BINARY, {"--root", dir.path(), "--port", "0", "--fault", "/b.xml=status:500",
                                             "--fault", "/b.xml=delay:10"});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The program has to print its line as soon as it listens. Reading the port from that line
    // also ensures that the first request is not sent too early.
    ASSERT_TRUE(program.waitForReadyRead(10000));
    const QString line = QString::fromUtf8(program.readLine()).trimmed();
    ASSERT_TRUE(line.startsWith("listening on 127.0.0.1:")) << line.toStdString();
    const int port = line.section(':', -1).toInt();
    ASSERT_GT(port, 0);

    httplib::Client c("127.0.0.1", port);
    const auto a = c.Get("/a.xml");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->body, "<a/>");
    const auto b = c.Get("/b.xml");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->status, 500);

    // On Unix this sends SIGTERM. Normal exit with code 0 means that the program handles the
    // signal and shuts down itself, since an unhandled signal would count as a crash.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(ServerProgram, RejectsBadOptions) {
    // The cases are a port that is not a number, an unknown fault, a fault path without its
    // leading slash, an option without its value and an unknown option.
    for (const QStringList& args : {QStringList{"--port", "x"}, QStringList{"--fault", "/a.xml=slow"},
                                    QStringList{"--fault", "a.xml=cut"}, QStringList{"--root"},
                                    QStringList{"--bogus", "1"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess program;
        program.start(DUGBY_DEMO_SERVER_BINARY, args);
        // The program must end by itself. If it accepted the options and began to serve, this wait
        // would run out and fail the test.
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitCode(), 2);
    }
}

} // namespace
