// The web view for real: QWebEngineView off-screen on pages the demo server serves.
#include "platform/DesktopWebViews.h"
#include "Support.h"

#include "demo/server/ContentServer.h"

#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <QFile>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace {

// Chromium's settings must be made before the application object, which the test main makes.
const bool kPrepared = (platform::prepareWebEngine(), true);

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kPrepared);
        ASSERT_TRUE(root.isValid());
        put("one.html", "<html><body style='margin:0'><a id='next' href='/two.html'"
                       " style='display:block;width:600px;height:300px'>next</a>"
                       "<script>requestAnimationFrame(() => requestAnimationFrame(() => { window.painted = true; }));"
                       "</script></body></html>");
        put("two.html", "<html><body><h1>Two</h1></body></html>");
        server = std::make_unique<demo::ContentServer>(root.path().toStdString());
        ASSERT_TRUE(server->start(0));
        base = QString::fromStdString(server->address());
        host.resize(640, 1136);
        host.show();
        views.setHostWindow(&host);
    }
    void put(const QString& name, const QByteArray& bytes) {
        QFile f(root.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Records the notices of a view as lines.
    void listen(platform::WebView& view) {
        view.onLocationChanging = [this](const QString& url) { notices << "changing " + url; };
        view.onLoaded = [this] { notices << "loaded"; };
        view.onFailed = [this] { notices << "failed"; };
    }
    bool waitForNotices(int n) { return waitUntil([&] { return notices.size() >= n; }); }
    // A page takes input once it has been drawn; one.html notes its second frame.
    static bool waitUntilPainted(QWebEngineView& view) {
        auto painted = std::make_shared<bool>(false); // an answer may come after a failed wait
        return waitUntil([&] {
            if (!*painted)
                view.page()->runJavaScript("window.painted === true",
                                           [painted](const QVariant& v) { *painted = v.toBool(); });
            return *painted;
        });
    }
    // A tap as the user makes it (a page's own script navigating gives no history entry to
    // go back to), on the widget that takes the view's input.
    static void tap(QWebEngineView& view, QPoint at) {
        QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
        const QPointF global = target->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    }

    QTemporaryDir root;
    std::unique_ptr<demo::ContentServer> server;
    QString base;
    QWidget host;
    platform::DesktopWebViews views;
    QStringList notices;
};

TEST_F(WebViewTest, LoadFollowALinkGoBackAndForward) {
    auto view = views.create(QRectF(0, 150, 640, 1036));
    listen(*view);
    auto* widget = host.findChild<QWebEngineView*>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), QRect(0, 150, 640, 1036)); // no stage: one unit, one pixel
    EXPECT_EQ(views.shown(), view);
    EXPECT_FALSE(view->canGoBack());

    view->load(base + "/one.html");
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, QStringList{"loaded"}); // a load asked by the app gives no location notice
    EXPECT_EQ(view->location(), base + "/one.html");

    // The reader taps a link in the page: the notice comes before the new page loads.
    ASSERT_TRUE(waitUntilPainted(*widget));
    tap(*widget, QPoint(300, 150));
    ASSERT_TRUE(waitForNotices(3));
    EXPECT_EQ(notices, (QStringList{"loaded", "changing " + base + "/two.html", "loaded"}));
    EXPECT_EQ(view->location(), base + "/two.html");

    ASSERT_TRUE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());
    view->forward(); // nothing to go forward to
    view->back();
    ASSERT_TRUE(waitForNotices(4)) << notices.join(" | ").toStdString();
    EXPECT_EQ(notices.last(), "loaded");
    EXPECT_EQ(view->location(), base + "/one.html");
    ASSERT_TRUE(view->canGoForward());
    view->forward();
    ASSERT_TRUE(waitForNotices(5));
    EXPECT_EQ(view->location(), base + "/two.html");
    view->reload();
    ASSERT_TRUE(waitForNotices(6));
    EXPECT_EQ(notices.size(), 6); // back, forward and reload give no location notice
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(notices[i], "loaded");

    view->dispose();
    EXPECT_TRUE(view->disposed());
    EXPECT_EQ(views.shown(), nullptr);
    view->load(base + "/one.html"); // does nothing any more
    testsupport::drainLater();
    EXPECT_EQ(notices.size(), 6);
}

TEST_F(WebViewTest, PagesThatCannotLoadFail) {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QString refused = "http://127.0.0.1:" + QString::number(probe.serverPort()) + "/gone.html";
    probe.close();

    auto view = views.create(QRectF(0, 150, 640, 1036));
    listen(*view);
    view->load(refused);
    ASSERT_TRUE(waitForNotices(1));
    EXPECT_EQ(notices, QStringList{"failed"});

    // Only web pages are shown: a local file fails the same way and is never opened.
    view->load(QUrl::fromLocalFile(root.path() + "/one.html").toString());
    ASSERT_TRUE(waitForNotices(2));
    EXPECT_EQ(notices.last(), "failed");
    EXPECT_FALSE(view->location().startsWith("file:"));

    // Reloading the page that failed tries it again.
    view->load(base + "/one.html");
    ASSERT_TRUE(waitForNotices(3));
    EXPECT_EQ(notices.last(), "loaded");
}

TEST_F(WebViewTest, StageRectangleIsMappedToWindowPixelsAndFollowsResizes) {
    stage::Runtime runtime;
    runtime.stage().setScreenSize({320, 568}); // half the stage's size
    auto view = views.create(QRectF(0, 150, 640, 1036));
    auto* widget = host.findChild<QWebEngineView*>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), QRect(0, 75, 320, 518));

    // A wider window centres the stage: the view moves with it once the window has its size.
    runtime.stage().setScreenSize({800, 480});
    host.resize(800, 480);
    ASSERT_TRUE(waitUntil([&] { return widget->geometry() == QRect(240, 75, 320, 518); }, 5000))
        << widget->geometry().x() << "," << widget->geometry().y();
    view->setViewPort(QRectF(0, 0, 640, 960));
    EXPECT_EQ(widget->geometry(), QRect(240, 0, 320, 480));
}

} // namespace
