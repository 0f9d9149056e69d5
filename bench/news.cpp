// The news page as the app shows it (the root on frame 4, the demo club's stored team data file),
// its configuration and two feeds of 30 items with pictures answered from memory, at 640 x 1136:
// - BM_NewsListBuild: a feed's document arrives (the chooser has just been changed to it):
//   parsing it, building its 30 rows, and drawing the first frame of the filled list (build_ the
//   parse and build alone); the pictures arrive after that frame, as over a network;
// - BM_NewsDragFrame: the frames of drags up and down the list (its pictures in), each frame the
//   pointer event, the frame tick and the drawing.
// Each reports the median and the 99th percentile of its frames (p50_ms, p99_ms; the worst as
// max_ms), each the median over repetitions.
#include "bench/bench_support.h"

#include "feeds/news/Item.h"
#include "feeds/news/Main.h"
#include "platform/DesktopPictures.h"
#include "platform/Http.h"
#include "stage/Clock.h"
#include "stage/DropDownList.h"
#include "stage/Renderer.h"
#include "stage/ScrollPane.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <deque>
#include <memory>

namespace {

const QString kConfigPath = QStringLiteral("/assets/news/dove_news_config.xml");
const QString kHost = QStringLiteral("http://bench.test");

// Answers from memory; while held, completions wait until released (then run at once).
class MemoryHttp : public platform::Http {
public:
    QHash<QString, QByteArray> bodies;
    bool holding = false;

    void getText(const QString& url, std::function<void(QString)> done, Kind) override {
        getBytes(url, [done](QByteArray b) { done(platform::decodeText(b)); }, Kind::Feed);
    }
    void getBytes(const QString& url, std::function<void(QByteArray)> done, Kind) override {
        const auto it = bodies.constFind(url);
        if (it == bodies.constEnd())
            return;
        const QByteArray body = *it;
        waiting_.push_back([done, body] { done(body); });
        if (!holding)
            releaseAll();
    }
    // Runs the oldest waiting completion (what it asks for meanwhile waits while holding).
    void releaseOne() {
        if (waiting_.empty())
            return;
        auto f = std::move(waiting_.front());
        waiting_.pop_front();
        f();
    }
    void releaseAll() {
        while (!waiting_.empty()) {
            auto f = std::move(waiting_.front());
            waiting_.pop_front();
            f();
        }
    }

private:
    std::deque<std::function<void()>> waiting_;
};

// A feed of 30 items written like the demo's: a two-line title, a description with markup, a date
// and a picture (the demo's six, in turn).
QByteArray feed(const char* name) {
    static const char* pictures[] = {"ball", "bat", "diamond", "palm", "scoreboard", "skyline"};
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n<channel>\n<title>Bench</title>\n";
    for (int i = 0; i < 30; ++i) {
        out += "<item><title>" + QByteArray(name) + " story " + QByteArray::number(i + 1) +
               ": the Dove win again in extra innings at home</title>"
               "<link>" + kHost.toUtf8() + "/articles/" + QByteArray::number(i) + ".html</link>"
               "<description><![CDATA[<b>Marcus Hale</b> lined a two-run double into the <i>left-field corner</i> "
               "in the ninth for a 5-4 win.]]></description>"
               "<pubDate>Sun, 14 Jun 2026 08:15:00 -0400</pubDate>"
               "<enclosure url=\"" + kHost.toUtf8() + "/img/" + pictures[i % 6] + ".png\" type=\"image/png\"/></item>\n";
    }
    return out + "</channel>\n</rss>\n";
}

struct NewsApp {
    stage::Runtime runtime;
    std::shared_ptr<stage::Clip> root;
    feeds::vantorel::Main* page = nullptr;
    std::shared_ptr<MemoryHttp> http;
    bool ok = false;

    explicit NewsApp(const QString& contentServer) {
        http = std::make_shared<MemoryHttp>();
        http->bodies[contentServer + kConfigPath] =
            "<newsConfig><feed url=\"" + kHost.toUtf8() + "/a.xml\">Dove News</feed>"
            "<feed url=\"" + kHost.toUtf8() + "/b.xml\">Farm Report</feed></newsConfig>";
        http->bodies[kHost + "/a.xml"] = feed("First");
        http->bodies[kHost + "/b.xml"] = feed("Second");
        for (const char* p : {"ball", "bat", "diamond", "palm", "scoreboard", "skyline"})
            http->bodies[kHost + "/img/" + p + ".png"] =
                bench::readAll(bench::sourcePath("demo/content/news/img/") + p + ".png");
        platform::Services s = platform::Services::current();
        s.http = http;
        s.pictures = std::make_shared<platform::DesktopPictures>(http);
        platform::Services::install(s);

        bench::loadApp(runtime);
        runtime.stage().setScreenSize({640, 1136});
        root = runtime.symbols().createAs<stage::Clip>(shell::RootTimeline::kSymbol);
        runtime.stage().addChild(root);
        bench::pumpUntil([&] { return !root->isPlaying(); });
        page = dynamic_cast<feeds::vantorel::Main*>(stage::ScriptRunner::findPath(*root, QStringLiteral("NEWSslide")));
        ok = root->currentFrame() == 4 && page && bench::pumpUntil([&] { return listReady(30); });
        settleFades();
    }
    ~NewsApp() { runtime.stage().removeChild(root.get()); }

    bool listReady(size_t rows) const { return page->items_array().size() == rows && page->scroll_mc(); }
    bool picturesIn() const {
        for (const auto& row : page->items_array())
            if (row->img_mc()->numChildren() == 0)
                return false;
        return true;
    }
    void settleFades() {
        for (int i = 0; i < 40; ++i)
            runtime.advance(1000.0 / 31);
    }
};

QString contentServer() { return platform::Services::current().settings->contentServer; }

void BM_NewsListBuild(benchmark::State& state) {
    NewsApp app(contentServer());
    if (!app.ok) {
        state.SkipWithError("the news page did not show its list");
        return;
    }
    auto chooser = app.page->child<stage::DropDownList>(QStringLiteral("rss_cb"));
    stage::Renderer renderer;
    bench::Screen screen({640, 1136});
    screen.paint(renderer, app.runtime.stage());
    bench::FrameTimes times, buildTimes;
    int next = 1;
    for (auto _ : state) {
        // The user picks the other feed; its document is held until the clock starts.
        app.http->holding = true;
        chooser->open();
        auto row = stage::findDescendant(*chooser->dropdown(), QStringLiteral("row%1").arg(next));
        const QPointF at = row->bounds(nullptr).center();
        app.runtime.stage().pointerDown(at);
        app.runtime.stage().pointerUp(at);
        app.runtime.advance(600); // the overlay has faded in
        screen.paint(renderer, app.runtime.stage());
        QElapsedTimer t;
        t.start();
        // The feed; its pictures come over the network after the first frame.
        app.http->releaseOne();
        const double built = bench::msSince(t);
        screen.paint(renderer, app.runtime.stage());
        const double ms = bench::msSince(t);
        state.counters["texts_laid"] = renderer.lastStats().textsRasterised;
        buildTimes.add(built);
        if (!app.listReady(30)) {
            state.SkipWithError("the chosen feed gave no list");
            return;
        }
        times.add(ms);
        state.SetIterationTime(ms / 1e3);
        app.http->holding = false;
        app.http->releaseAll();
        app.settleFades();
        bench::pumpUntil([&] { return app.picturesIn(); });
        next = 1 - next;
    }
    times.report(state);
    buildTimes.report(state, "build_");
}

// Drags up and down the list: 20 frames of a finger moving 600 units, then the glide, until the
// list rests; then the next drag, the other way at either end.
void BM_NewsDragFrame(benchmark::State& state) {
    NewsApp app(contentServer());
    if (!app.ok || !bench::pumpUntil([&] { return app.picturesIn(); })) {
        state.SkipWithError("the news page did not show its list with pictures");
        return;
    }
    stage::ScrollPane& pane = *app.page->scroll_mc();
    stage::Stage& stage = app.runtime.stage();
    stage::Renderer renderer;
    bench::Screen screen({640, 1136});
    screen.paint(renderer, stage);
    bench::FrameTimes whole, drawing;
    int step = 0, dir = 1;
    constexpr int kDragFrames = 20;
    constexpr double kDragUnits = 600;
    const QPointF start(320, 800);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double before = pane.verticalScrollPosition();
        if (step == 0) {
            if (before >= pane.maxVerticalScrollPosition() - 1)
                dir = -1;
            else if (before <= 1)
                dir = 1;
            stage.pointerDown(start - QPointF(0, dir < 0 ? 500 : 0));
        }
        if (step < kDragFrames) {
            ++step;
            const QPointF from = start - QPointF(0, dir < 0 ? 500 : 0);
            stage.pointerMove(from - QPointF(0, dir * kDragUnits * step / kDragFrames));
            if (step == kDragFrames)
                stage.pointerUp(stage.pointer());
        } else {
            ++step;
        }
        app.runtime.advance(1000.0 / app.runtime.clock().frameRate());
        if (step > kDragFrames && !pane.scroller().isMoving())
            step = 0;
        const double input = bench::msSince(t);
        screen.paint(renderer, stage);
        const double ms = bench::msSince(t);
        whole.add(ms);
        drawing.add(ms - input);
        state.SetIterationTime(ms / 1e3);
    }
    whole.report(state);
    drawing.report(state, "draw_");
}

BENCHMARK(BM_NewsListBuild)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_NewsDragFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Folders f(2); // the news page
    bench::installServices(f);
    bench::KeepingReporter reporter;
    if (!bench::runBenchmarks(argc, argv, reporter))
        return 1;
    if (const auto* m = reporter.find("BM_NewsListBuild"))
        std::printf("FIGURE BM_NewsListBuild/640/1136: median %.2f ms, p99 %.2f ms, worst %.2f ms  (aim: < 16.7 ms)\n",
                    m->counters.at("p50_ms"), m->counters.at("p99_ms"), m->counters.at("max_ms"));
    if (const auto* m = reporter.find("BM_NewsDragFrame"))
        std::printf("FIGURE BM_NewsDragFrame/640/1136: median %.2f ms, p99 %.2f ms, worst %.2f ms  (aim: p99 < 8 ms)\n",
                    m->counters.at("p50_ms"), m->counters.at("p99_ms"), m->counters.at("max_ms"));
    return 0;
}
