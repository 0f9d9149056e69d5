// The article web view panel over the web view's double: opening an article, the status line,
// the bar, one article at a time, and closing when the page or the app moves on; and once with
// the real web view against the test server.
#include "news_harness.h"

#include "demo/server/ContentServer.h"
#include "platform/DesktopWebViews.h"
#include "stage/ScriptRunner.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

using namespace newstest;
using platform::testing::FakeWebView;

namespace {

// Drives the news page's article panel by taps on the stage and checks it against what the web
// view double recorded: loads, history steps, its view port and its disposal. The fixture looks
// parts up by path and refuses a tap when something else lies over the target, so a press reaches
// a button the way a finger would. Views stay listed in the doubles after they are disposed, which
// lets a test inspect earlier ones. The last test puts the desktop web view in place of the double
// and waits in a Qt event loop for pages from a local server. The constant runs prepareWebEngine()
// during static initialisation, and the comma operator makes its value true.
const bool kPrepared = (platform::prepareWebEngine(), true);

// Articles count from 1 and rows from 0, so openRow(2) is expected to load articleUrl(3), which
// ends in 3.html.
QString articleUrl(int n) { return QStringLiteral("http://articles.test/%1.html").arg(n); }

class WebPanel : public NewsPage {
protected:
    // A wrong path throws with the path in its text, so the test fails there instead of going on
    // with a null part.
    stage::DisplayObject& part(const char* path) {
        auto* p = stage::ScriptRunner::findPath(*page, QLatin1String(path));
        if (!p)
            throw std::runtime_error(std::string("no part ") + path);
        return *p;
    }
    // A tap on the part's centre; fails when another part lies over it there.
    void tapPart(stage::DisplayObject& target) {
        // The centre is taken in stage coordinates because the same point goes to pointerTarget()
        // and tapAt().
        const QPointF at = target.bounds(nullptr).center();
        stage::DisplayObject* hit = runtime.stage().pointerTarget(at);
        bool within = false;
        // The hit may be something nested inside the target, so the walk goes up through the
        // parents and accepts the target at any level.
        for (auto* o = hit; o; o = o->parent())
            within |= o == &target;
        // A failed assertion leaves this helper before the tap, but the calling test carries on
        // with its next line.
        ASSERT_TRUE(within) << target.name().toStdString() << " is covered";
        tapAt(at);
    }
    void openRow(int n) { tapPart(*page->items_array()[size_t(n)]->read_mc()); }
    void press(const char* button) { tapPart(part(button)); }
    // Without an argument this is the newest view, otherwise the one at that index in order of
    // creation. At least one view must have been made before the call.
    FakeWebView& view(int n = -1) {
        const auto& all = fakes.webViews->views();
        return *all[size_t(n < 0 ? int(all.size()) - 1 : n)];
    }
    QString status() { return page->child<stage::Container>(QStringLiteral("mainPanel"))
                                  ->child<stage::TextField>(QStringLiteral("infoBox"))->text(); }
    stage::DisplayObject& panel() { return part("mainPanel"); }
};

TEST_F(WebPanel, OpensTheRowsArticleUnderTheBarAndFollowsTheView) {
    open(1, 6);
    EXPECT_FALSE(panel().visible());
    openRow(2);
    ASSERT_EQ(fakes.webViews->views().size(), 1u);
    EXPECT_EQ(view().calls(), QStringList{"load " + articleUrl(3)});
    // 640 x 1036 from y 150, as far as the 640 x 1136 screen reaches.
    EXPECT_EQ(view().viewPort(), QRectF(0, 150, 640, 986));
    EXPECT_TRUE(panel().visible());
    EXPECT_EQ(panel().x(), 0);
    EXPECT_EQ(panel().y(), 0);
    // Opening an article writes no loading text by itself; that text comes with a followed link
    // and goes when the load finishes.
    EXPECT_EQ(status(), "");
    view().followLink("http://articles.test/elsewhere.html");
    EXPECT_EQ(status(), Main::kLoading);
    view().finishLoad();
    EXPECT_EQ(status(), "");
    // Another row while an article is open changes nothing.
    page->openSwvMaps(*page->items_array()[0]);
    EXPECT_EQ(fakes.webViews->views().size(), 1u);
    // The article must stay the first one too, because sharing takes its link from there and not
    // from the view.
    EXPECT_EQ(page->article().link, articleUrl(3));
}

TEST_F(WebPanel, AFailedLoadSaysSoAndReloadTriesAgain) {
    open(1, 2);
    openRow(0);
    view().failLoad();
    EXPECT_EQ(status(), Main::kNotAvailable);
    EXPECT_TRUE(panel().visible());
    press("mainPanel.webBtnsPanel.btnReload");
    // The retry goes to the view that failed; no second load call or new view is expected.
    EXPECT_EQ(view().calls().last(), "reload");
    // Closing keeps the last text until the next article.
    press("mainPanel.btnCloseSwv");
    EXPECT_FALSE(panel().visible());
    // Closing moves the panel aside as well as hiding it, and opening has to bring x back to 0.
    EXPECT_EQ(panel().x(), Main::kPanelClosedX);
    EXPECT_TRUE(view().disposed());
    EXPECT_EQ(fakes.webViews->shown(), nullptr);
    EXPECT_EQ(status(), Main::kNotAvailable);
    openRow(1);
    EXPECT_EQ(status(), "");
}

TEST_F(WebPanel, BackAndForwardOnlyWhereTheHistoryGoes) {
    open(1, 2);
    openRow(0);
    // With just the first page loaded there is no history either way, so neither press may reach
    // the view.
    press("mainPanel.webBtnsPanel.btnPrev");
    press("mainPanel.webBtnsPanel.btnNext");
    EXPECT_EQ(view().calls(), QStringList{"load " + articleUrl(1)});
    view().followLink("http://articles.test/more.html");
    // One followed link gives one step back and then one step forward. The second press of each
    // pair finds nothing left, so four presses add two calls.
    press("mainPanel.webBtnsPanel.btnPrev");
    press("mainPanel.webBtnsPanel.btnPrev");
    press("mainPanel.webBtnsPanel.btnNext");
    press("mainPanel.webBtnsPanel.btnNext");
    EXPECT_EQ(view().calls(), (QStringList{"load " + articleUrl(1), "back", "forward"}));
}

TEST_F(WebPanel, ShareOpensTheArticlesOwnLinkAfterFollowingALink) {
    open(1, 2);
    openRow(1);
    view().followLink("http://elsewhere.test/page.html");
    view().finishLoad();
    press("mainPanel.webBtnsPanel.btnShare");
    EXPECT_EQ(fakes.links->opened(), QStringList{articleUrl(2)});
}

// Guards against button listeners piling up. If each opening added its own and closing left them,
// Share would open several links here instead of one.
TEST_F(WebPanel, AfterFiveArticlesEachPressActsOnceOnTheLast) {
    open(1, 6);
    for (int n = 0; n < 5; ++n) {
        openRow(n);
        // The fifth article stays open, so that the presses below have a view to act on.
        if (n < 4)
            press("mainPanel.btnCloseSwv");
    }
    ASSERT_EQ(fakes.webViews->views().size(), 5u);
    // Gives the last view a page to go back to; without it the Back press would be ignored.
    view().followLink("http://articles.test/inside.html");
    press("mainPanel.webBtnsPanel.btnShare");
    press("mainPanel.webBtnsPanel.btnPrev");
    EXPECT_EQ(fakes.links->opened(), QStringList{articleUrl(5)});
    EXPECT_EQ(view(4).calls(), (QStringList{"load " + articleUrl(5), "back"}));
    // The first four views must show no trace of the later presses: one load, one dispose, nothing
    // in between.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(view(n).calls(), (QStringList{"load " + articleUrl(n + 1), "dispose"})) << "view " << n;
}

TEST_F(WebPanel, NothingOpenMeansTheBarDoesNothing) {
    open(1, 2);
    // The panel is hidden with no article open, so its handlers are called directly instead of
    // through the buttons.
    page->closeSwvMaps();
    page->prevPage();
    page->nextPage();
    page->reloadPage();
    page->gotoWebPage();
    EXPECT_TRUE(fakes.webViews->views().empty());
    EXPECT_TRUE(fakes.links->opened().isEmpty());
}

// The view lies above everything: what moves the user away from the article closes it.
TEST_F(WebPanel, LeavingThePageOrComingBackToTheAppClosesTheArticle) {
    open(1, 2);
    openRow(0);
    runtime.stage().activate();
    EXPECT_TRUE(view().disposed());
    EXPECT_FALSE(panel().visible());

    openRow(1);
    // At y 50 the tap lands above the view, which starts at y 150.
    tapAt({60, 50}); // the feed chooser, whose list would open under the view
    EXPECT_TRUE(view().disposed());

    openRow(0);
    // The test still holds the page after it leaves the stage, so it is the removal that closes
    // the article, not the page's destruction.
    runtime.stage().removeChild(page.get());
    EXPECT_TRUE(view().disposed());
    EXPECT_EQ(fakes.webViews->shown(), nullptr);
}

// The real web view, off-screen, on the test server's pages.
TEST(WebPanelReal, LoadsTheArticleAndReportsAPageThatCannotLoad) {
    ASSERT_TRUE(kPrepared);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    {
        // The inner block closes the file, which writes its buffered text out before the server is
        // asked for it.
        QFile f(root.filePath("story.html"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h1>Story</h1></body></html>");
    }
    demo::ContentServer server(root.path().toStdString());
    ASSERT_TRUE(server.start(0));
    const QString base = QString::fromStdString(server.address());

    platform::testing::FakeServices fakes(settings());
    auto views = std::make_shared<platform::DesktopWebViews>();
    QWidget host;
    host.resize(640, 1136);
    host.show();
    views->setHostWindow(&host);
    // Copies the services in force, replaces the web views and installs the result, so storage and
    // HTTP remain the doubles that are filled below.
    platform::Services s = platform::Services::current();
    s.webViews = views;
    platform::Services::install(s);

    stage::Runtime runtime;
    runtime.symbols().loadArt(QStringLiteral(":/art"));
    feeds::registerClasses(runtime.symbols());
    fakes.storage->put(platform::Folder::Storage, kTeamFile, teamNumber("19"));
    fakes.http->answer(kServer + "/assets/news/dove_news_config.xml", configuration(1));
    // The first link leads to the test server; the second names a local port where no server is
    // expected to answer, so its load fails.
    fakes.http->answer(feedUrl(1), "<rss><channel><item><title>Up</title><link>" + base.toUtf8() +
                                       "/story.html</link></item><item><title>Down</title>"
                                       "<link>http://127.0.0.1:9/none.html</link></item></channel></rss>");
    auto page = runtime.symbols().createAs<Main>(Main::kSymbol);
    ASSERT_TRUE(page);
    runtime.stage().addChild(page);
    // One delivered answer can start the next request, as the configuration must arrive before the
    // feed it names, hence several rounds.
    for (int i = 0; i < 10; ++i) {
        fakes.deliver();
        runtime.advance(600);
    }
    ASSERT_EQ(page->items_array().size(), 2u);
    auto infoBox = page->child<stage::Container>(QStringLiteral("mainPanel"))->child<stage::TextField>(QStringLiteral("infoBox"));
    // The real view works asynchronously and needs a running event loop. Each pass runs one for
    // about 10 ms, up to 20 seconds in all, and the condition is tested once more at the end.
    auto waitFor = [&](const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 20000) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    };

    page->openSwvMaps(*page->items_array()[0]);
    ASSERT_TRUE(views->shown());
    EXPECT_EQ(views->toWindow(views->shown()->viewPort()), QRect(0, 150, 640, 986));
    ASSERT_TRUE(waitFor([&] { return server.requestCount("/story.html") > 0 && page->webView()->location() == base + "/story.html"; }));
    EXPECT_EQ(infoBox->text(), "");
    page->closeSwvMaps();
    EXPECT_EQ(views->shown(), nullptr);

    page->openSwvMaps(*page->items_array()[1]);
    ASSERT_TRUE(waitFor([&] { return infoBox->text() == Main::kNotAvailable; })) << infoBox->text().toStdString();
    page->closeSwvMaps();
    // Takes the page off the stage while the runtime, the services and the host window still
    // exist.
    runtime.stage().removeChild(page.get());
}

} // namespace
