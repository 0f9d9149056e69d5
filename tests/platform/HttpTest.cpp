// HTTP against the demo content server on a free loopback port, with its fault switches.
#include "platform/DesktopHttp.h"
#include "Support.h"

#include "demo/server/ContentServer.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <map>

using platform::DesktopHttp;
using testsupport::waitUntil;

namespace {

// Answers every connection with one canned response: what the content server has no switch for
// (redirects).
class CannedResponder {
public:
    explicit CannedResponder(QByteArray response) : response_(std::move(response)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    s->write(response_);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString address() const { return "http://127.0.0.1:" + QString::number(server_.serverPort()); }

private:
    QByteArray response_;
    QTcpServer server_;
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        put("doc.xml", text.toUtf8());
        put("bytes.bin", binary());
        put("big.xml", "<a>" + QByteArray(200000, 'x') + "</a>");
        server = std::make_unique<demo::ContentServer>(root.path().toStdString());
        ASSERT_TRUE(server->start(0));
        base = QString::fromStdString(server->address());
    }
    void put(const QString& name, const QByteArray& bytes) {
        QFile f(root.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray binary() {
        QByteArray b;
        for (int i = 0; i < 4096; ++i)
            b.append(char(i * 7 % 256));
        return b;
    }
    // Runs one GET to its end; the body when it completed.
    std::optional<QByteArray> getBytes(const QString& url) {
        std::optional<QByteArray> got;
        http.getBytes(url, [&](QByteArray b) { got = b; });
        EXPECT_TRUE(waitUntil([&] { return http.inFlight() == 0; }));
        return got;
    }
    std::optional<QString> getText(const QString& url) {
        std::optional<QString> got;
        http.getText(url, [&](QString t) { got = t; });
        EXPECT_TRUE(waitUntil([&] { return http.inFlight() == 0; }));
        return got;
    }

    const QString text = QString::fromUtf8("<rss><title>Mets – Grand Slam ⚾ éà</title></rss>");
    QTemporaryDir root;
    std::unique_ptr<demo::ContentServer> server;
    QString base;
    DesktopHttp http;
};

TEST_F(HttpTest, DocumentsArriveWholeAsTextOrBytes) {
    EXPECT_EQ(getText(base + "/doc.xml"), text);
    EXPECT_EQ(getBytes(base + "/bytes.bin"), binary());
    const auto big = getBytes(base + "/big.xml");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), 200007);
}

TEST_F(HttpTest, CompletionComesOnceAndNeverInsideTheCall) {
    int calls = 0;
    http.getText(base + "/doc.xml", [&](QString) { ++calls; });
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(waitUntil([&] { return http.inFlight() == 0; }));
    testsupport::drainLater();
    EXPECT_EQ(calls, 1);
}

// A page asks for a dozen pictures at once: each completion comes on the app's thread, with its
// own body, and one may ask for more from inside its completion.
TEST_F(HttpTest, ManyAtOnceEachCompleteOnTheAppsThreadWithItsOwnBody) {
    constexpr int kCount = 12;
    for (int i = 0; i < kCount; ++i)
        put(QString("pic%1.bin").arg(i), QByteArray(100 + i * 37, char('a' + i)));
    std::map<int, QByteArray> got;
    bool offThread = false;
    std::optional<QString> followUp;
    for (int i = 0; i < kCount; ++i)
        http.getBytes(base + QString("/pic%1.bin").arg(i), [&, i](QByteArray b) {
            offThread |= QThread::currentThread() != qApp->thread();
            got[i] = b;
            if (i == 0)
                http.getText(base + "/doc.xml", [&](QString t) { followUp = t; });
        });
    ASSERT_TRUE(waitUntil([&] { return http.inFlight() == 0; }));
    EXPECT_FALSE(offThread);
    ASSERT_EQ(got.size(), size_t(kCount));
    for (const auto& [i, body] : got)
        EXPECT_EQ(body, QByteArray(100 + i * 37, char('a' + i))) << i;
    EXPECT_EQ(followUp, text);
}

// The service may go while requests are under way (the app quitting on a slow network): it
// waits for nothing, and nothing completes afterwards.
TEST_F(HttpTest, DroppedWithRequestsUnderWayCompletesNothing) {
    QTcpServer silent; // takes the connections and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QString silentDoc = "http://127.0.0.1:" + QString::number(silent.serverPort()) + "/doc.xml";
    auto completions = std::make_shared<int>(0);
    {
        DesktopHttp dropped;
        for (const QString& url : {silentDoc, silentDoc, base + "/doc.xml", base + "/big.xml"})
            dropped.getBytes(url, [completions](QByteArray) { ++*completions; });
        // Until a silent request has reached the server: under way, not waiting to start.
        int accepted = 0;
        ASSERT_TRUE(waitUntil([&] {
            while (silent.nextPendingConnection()) // (the server's children)
                ++accepted;
            return accepted > 0;
        }));
        *completions = 0; // the served ones may have come already
    }
    testsupport::drainLater();
    QCoreApplication::processEvents();
    EXPECT_EQ(*completions, 0);
}

TEST_F(HttpTest, FailuresGiveNoCompletion) {
    server->setFault("/missing-status", demo::Fault{0, 404, false});
    server->setFault("/error", demo::Fault{0, 500, false});
    server->setFault("/doc-cut.xml", demo::Fault{0, 0, true});
    put("doc-cut.xml", "<a>" + QByteArray(5000, 'y') + "</a>");
    server->setFault("/big.xml", demo::Fault{0, 0, true});

    // A port that nobody listens on: take a free one and let it go.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QString refused = "http://127.0.0.1:" + QString::number(probe.serverPort()) + "/doc.xml";
    probe.close();

    const QString failing[] = {
        base + "/missing-status", base + "/error", base + "/not-there.xml", base + "/doc-cut.xml",
        base + "/big.xml", refused,
        // Only http and https are fetched: nothing of the local disk or of resources.
        QUrl::fromLocalFile(root.path() + "/doc.xml").toString(), "data:text/plain,hello",
        "qrc:/anything", "", "not a url", "http://",
    };
    for (const QString& url : failing) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_FALSE(getBytes(url));
        EXPECT_FALSE(getText(url));
    }
}

TEST_F(HttpTest, OnlyAnHttpOrHttpsAddressWithAHostCanBeStarted) {
    EXPECT_TRUE(http.canGet(base + "/doc.xml"));
    EXPECT_TRUE(http.canGet("https://example.invalid/x"));
    for (const QString& url : {QUrl::fromLocalFile(root.path() + "/doc.xml").toString(), QString("data:text/plain,hello"),
                               QString("qrc:/anything"), QString(), QString("not a url"), QString("http://")}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_FALSE(http.canGet(url));
    }
}

TEST_F(HttpTest, RedirectsAreFollowedWithinHttpOnly) {
    CannedResponder toDoc("HTTP/1.1 302 Found\r\nLocation: " + (base + "/doc.xml").toUtf8()
                          + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(getText(toDoc.address() + "/moved"), text);

    CannedResponder toFile("HTTP/1.1 301 Moved Permanently\r\nLocation: "
                           + QUrl::fromLocalFile(root.path() + "/doc.xml").toEncoded()
                           + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_FALSE(getText(toFile.address() + "/moved"));

    // A redirect that leads nowhere is no document.
    CannedResponder noLocation("HTTP/1.1 302 Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope");
    EXPECT_FALSE(getText(noLocation.address() + "/moved"));
}

TEST_F(HttpTest, BodyShorterThanItsAnnouncedLengthIsCutShort) {
    // Announces 100 bytes, sends 10 and closes: the socket's end comes before the body's.
    CannedResponder shortBody("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789");
    EXPECT_FALSE(getBytes(shortBody.address() + "/short"));
    CannedResponder wholeBody("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n0123456789");
    EXPECT_EQ(getBytes(wholeBody.address() + "/whole"), QByteArray("0123456789"));
}

// Each kind of download has a size limit; a longer body is a failed download, announced or not.
TEST_F(HttpTest, BodiesLongerThanTheirKindsLimitFail) {
    using Kind = platform::Http::Kind;
    const qint64 positions = platform::Http::sizeLimit(Kind::Positions);
    put("at-limit.xml", QByteArray(positions, 'p'));
    put("over-limit.xml", QByteArray(positions + 1, 'p'));
    auto bytesOf = [&](const QString& url, Kind kind) {
        std::optional<QByteArray> got;
        http.getBytes(url, [&](QByteArray b) { got = b; }, kind);
        EXPECT_TRUE(waitUntil([&] { return http.inFlight() == 0; }));
        return got;
    };
    EXPECT_EQ(bytesOf(base + "/at-limit.xml", Kind::Positions)->size(), positions);
    EXPECT_FALSE(bytesOf(base + "/over-limit.xml", Kind::Positions));
    EXPECT_TRUE(bytesOf(base + "/over-limit.xml", Kind::TeamData));

    // Sent with no length, ending when the connection closes: reading stops past the limit.
    CannedResponder unannounced("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(positions + 1, 'u'));
    EXPECT_FALSE(bytesOf(unannounced.address() + "/endless", Kind::Positions));

    // A large body that compresses well arrives whole (a compressed answer once stopped at 4 MiB).
    put("repetitive.bin", QByteArray(5000000, 'g'));
    const auto repetitive = bytesOf(base + "/repetitive.bin", Kind::Picture);
    ASSERT_TRUE(repetitive);
    EXPECT_EQ(repetitive->size(), 5000000);

    // A download that names no kind is a feed.
    put("feed-over.xml", QByteArray(platform::Http::sizeLimit(Kind::Feed) + 1, 'f'));
    EXPECT_FALSE(getText(base + "/feed-over.xml"));
}

} // namespace
