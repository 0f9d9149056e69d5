// The scores page with a 60-game scores feed served (the demo's day of games, four times over),
// the root on frame 5 with the demo club's stored files, drawn by the stage renderer the way the
// host window paints:
// - BM_ScoresCoastFrame: the frames of flicks up and down the list: each flick is a drag of four
//   frames and the coasting after the release until the list rests (the momentum ticks every
//   8.3 ms on the runtime clock, about two of them a frame), every frame dirty: the pointer
//   event, the frame tick with the momentum ticks due, and the drawing;
// - BM_ScoresEntry: entering the page from the start-page chooser: the root's jump to frame 5
//   (the page, its scroll area, the holder and its reader built), the feed, sportsData.xml and
//   the team data file completing, the 60 rows built, their first frame (each row splits its
//   line and starts its read of the team data file) and the first drawing of the filled list.
//   Before each entry the kept parses are forgotten, so every entry parses the feed and the team
//   data file anew. Counters: build_ms, rows_ms, tick_ms and draw_ms, the four steps of the
//   entry (the jump; until the rows are built; the first frame tick; the first drawing, with
//   texts_relaid, the texts it laid out); colours_ms, the time until the sixty rows' reads of the
//   team data file have completed and coloured them (one parse of the file serves them all); and
//   next_frame_ms, the frame that draws the colours.
// Each case runs at 640 x 1136 and 1280 x 2272 and reports the median and the 99th percentile
// of its frames (p50_ms, p99_ms; the worst as max_ms), each the median over repetitions.
#include "bench/bench_support.h"

#include "feeds/scores/Feed.h"
#include "feeds/ui/KineticScrollArea.h"
#include "platform/Http.h"
#include "platform/Later.h"
#include "platform/Services.h"
#include "stage/Clock.h"
#include "stage/Renderer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace {

constexpr int kGames = 60;

// The demo's scores feed with its items repeated until it holds kGames games.
QByteArray sixtyGameFeed() {
    const QString demo = QString::fromUtf8(bench::readAll(bench::sourcePath("demo/content/assets/scores/mlb.php")));
    static const QRegularExpression itemRe(QStringLiteral("<item>.*?</item>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QStringList items;
    for (auto it = itemRe.globalMatch(demo); it.hasNext();)
        items.append(it.next().captured(0));
    if (items.isEmpty()) {
        std::fprintf(stderr, "bench: the demo scores feed has no items\n");
        std::exit(1);
    }
    QString all;
    for (int i = 0; i < kGames; ++i)
        all += items.at(i % items.size()) + u'\n';
    const qsizetype first = demo.indexOf(QStringLiteral("<item>"));
    const qsizetype end = demo.lastIndexOf(QStringLiteral("</item>")) + 7;
    return (demo.left(first) + all + demo.mid(end)).toUtf8();
}

// Serves the scores feed and sportsData.xml from memory, completing later on the app's thread as
// a download does; any other address fails.
class ServedFeeds : public platform::Http {
public:
    ServedFeeds() {
        bodies_.insert(bench::kNoServer + QStringLiteral("/assets/scores/mlb.php"), sixtyGameFeed());
        bodies_.insert(bench::kNoServer + QStringLiteral("/assets/sportsData.xml"),
                       bench::readAll(bench::sourcePath("demo/content/assets/sportsData.xml")));
    }
    void getText(const QString& url, std::function<void(QString)> done, Kind) override {
        if (!bodies_.contains(url))
            return;
        platform::runLater(life_, [done = std::move(done), body = bodies_.value(url)] { done(QString::fromUtf8(body)); });
    }
    void getBytes(const QString& url, std::function<void(QByteArray)> done, Kind) override {
        if (!bodies_.contains(url))
            return;
        platform::runLater(life_, [done = std::move(done), body = bodies_.value(url)] { done(body); });
    }

private:
    QHash<QString, QByteArray> bodies_;
    platform::LifeToken life_ = platform::makeLifeToken();
};

stage::DisplayObject* find(stage::DisplayObject& root, const char* path) {
    return stage::ScriptRunner::findPath(root, QLatin1String(path));
}

// The root stopped on the scores page (stored start page 3).
struct RootOnScores : bench::LaunchedRoot {
    stage::DisplayObject* page = nullptr;
    feeds::KineticScrollArea* area = nullptr;
    stage::DisplayObject* list = nullptr;
    bool ok = false;

    explicit RootOnScores(QSize screen) : LaunchedRoot(screen) { ok = root->currentFrame() == 5 && filled(); }

    feeds::scores::Feed* reader() const {
        return dynamic_cast<feeds::scores::Feed*>(find(*page, "vertical.rss.myRSS.feed"));
    }
    bool rowsBuilt() const {
        auto* r = reader();
        return r && r->rowsContainer() && r->rowsContainer()->numChildren() == kGames;
    }
    // The last row's first box holds its team once the row has split its line; its colour is
    // the light colour once its read of the team data file has completed.
    stage::TextField* lastTeam() const {
        return dynamic_cast<stage::TextField*>(
            find(*page, "vertical.rss.myRSS.container.article59.textbox"));
    }

    // Whether the page that stands now fills: rows built, split and coloured.
    bool filled() {
        page = find(*root, "SCORESslide");
        if (!page)
            return false;
        area = dynamic_cast<feeds::KineticScrollArea*>(find(*page, "greenAreaScores"));
        list = find(*page, "vertical");
        if (!area || !list || !bench::pumpUntil([&] { return rowsBuilt(); }))
            return false;
        runtime.advanceFrames(1);
        return bench::pumpUntil([&] { return lastTeam() && lastTeam()->textColor() == liteColour(); });
    }

    static quint32 liteColour() {
        static const quint32 lite = shell::TeamData::parseBytes(bench::readAll(bench::teamFilePath()))->colour(u"Info/liteColor");
        return lite;
    }
};


QSize screenOf(const benchmark::State& state) { return QSize(int(state.range(0)), int(state.range(1))); }

// Flicks up the list until it has reached its end, then down until its start, and so on.
class Flicker {
public:
    Flicker(stage::Runtime& rt, feeds::KineticScrollArea& area, stage::DisplayObject& list)
        : rt_(rt), area_(area), list_(list) {}

    // One frame's input and tick; false when the list did not move in it.
    bool frame() {
        stage::Stage& stage = rt_.stage();
        const double before = list_.y();
        if (step_ == 0) {
            const auto a = area_.axis(feeds::KineticScrollArea::VERTICAL);
            if (before <= a.end() + 1)
                dir_ = 1;
            else if (before >= a.z - 1)
                dir_ = -1;
            stage.pointerDown(kStart);
        }
        if (step_ < kDragFrames) {
            ++step_;
            stage.pointerMove(kStart + QPointF(0, dir_ * kDragUnits * step_ / kDragFrames));
            if (step_ == kDragFrames)
                stage.pointerUp(stage.pointer());
        } else {
            ++step_;
        }
        rt_.advance(1000.0 / rt_.clock().frameRate());
        if (step_ > kDragFrames && !area_.coasting(feeds::KineticScrollArea::VERTICAL))
            step_ = 0; // at rest: the next flick starts on the next frame
        return list_.y() != before;
    }

private:
    static constexpr int kDragFrames = 4;
    static constexpr double kDragUnits = 240;
    inline static const QPointF kStart{320, 560};
    stage::Runtime& rt_;
    feeds::KineticScrollArea& area_;
    stage::DisplayObject& list_;
    int step_ = 0;
    int dir_ = -1;
};

void BM_ScoresCoastFrame(benchmark::State& state) {
    RootOnScores app(screenOf(state));
    if (!app.ok) {
        state.SkipWithError("the root did not show a filled scores page");
        return;
    }
    Flicker flicker(app.runtime, *app.area, *app.list);
    state.counters["still_frames"] = bench::timeGestureFrames(state, app.runtime.stage(), screenOf(state), flicker);
}

void BM_ScoresEntry(benchmark::State& state) {
    RootOnScores app(screenOf(state));
    if (!app.ok) {
        state.SkipWithError("the root did not show a filled scores page");
        return;
    }
    stage::Renderer renderer;
    bench::Screen screen(screenOf(state));
    bench::FrameTimes entry, colours, next;
    bench::FrameTimes phases[4]; // the page built, the rows in, the first tick, the drawing
    int relaid = 0;
    for (auto _ : state) {
        app.root->gotoAndStop(2);
        bench::settle();
        screen.paint(renderer, app.runtime.stage());
        bench::forgetParsedText();
        QElapsedTimer t;
        t.start();
        app.root->gotoAndStop(5);
        app.page = find(*app.root, "SCORESslide");
        const double built = bench::msSince(t);
        if (!app.page || !bench::pumpUntil([&] { return app.rowsBuilt(); })) {
            state.SkipWithError("the new page was not filled");
            return;
        }
        const double rowsIn = bench::msSince(t);
        app.runtime.advanceFrames(1);
        const double ticked = bench::msSince(t);
        screen.paint(renderer, app.runtime.stage());
        const double ms = bench::msSince(t);
        phases[0].add(built);
        phases[1].add(rowsIn - built);
        phases[2].add(ticked - rowsIn);
        phases[3].add(ms - ticked);
        relaid = renderer.lastStats().textsRasterised;
        entry.add(ms);
        state.SetIterationTime(ms / 1e3);

        QElapsedTimer c;
        c.start();
        if (!bench::pumpUntil([&] { return app.lastTeam()->textColor() == RootOnScores::liteColour(); })) {
            state.SkipWithError("the rows were not coloured");
            return;
        }
        colours.add(bench::msSince(c));
        QElapsedTimer n;
        n.start();
        app.runtime.advanceFrames(1);
        screen.paint(renderer, app.runtime.stage());
        next.add(bench::msSince(n));
    }
    entry.report(state);
    state.counters["colours_ms"] = colours.percentile(50);
    state.counters["next_frame_ms"] = next.percentile(50);
    state.counters["build_ms"] = phases[0].percentile(50);
    state.counters["rows_ms"] = phases[1].percentile(50);
    state.counters["tick_ms"] = phases[2].percentile(50);
    state.counters["draw_ms"] = phases[3].percentile(50);
    state.counters["texts_relaid"] = relaid;
}

void sizes(benchmark::internal::Benchmark* b) { b->Args({640, 1136})->Args({1280, 2272}); }

// Some 12 flicks of about 40 frames each.
BENCHMARK(BM_ScoresCoastFrame)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ScoresEntry)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Folders f(3); // the scores page
    bench::installServices(f);
    platform::Services::current().http = std::make_shared<ServedFeeds>();
    bench::KeepingReporter reporter;
    if (!bench::runBenchmarks(argc, argv, reporter))
        return 1;

    for (const char* size : {"/640/1136", "/1280/2272"}) {
        if (const auto* m = reporter.find(std::string("BM_ScoresCoastFrame") + size))
            std::printf("FIGURE BM_ScoresCoastFrame%s: median %.2f ms, p99 %.2f ms, worst %.2f ms%s\n", size,
                        m->counters.at("p50_ms"), m->counters.at("p99_ms"), m->counters.at("max_ms"),
                        std::string(size) == "/640/1136" ? "  (aim: median and p99 < 8 ms)" : "");
        if (const auto* m = reporter.find(std::string("BM_ScoresEntry") + size))
            std::printf("FIGURE BM_ScoresEntry%s: median %.2f ms, p99 %.2f ms; colours after %.2f ms, next frame "
                        "%.2f ms%s\n",
                        size, m->counters.at("p50_ms"), m->counters.at("p99_ms"), m->counters.at("colours_ms"),
                        m->counters.at("next_frame_ms"), std::string(size) == "/640/1136" ? "  (aim: < 16.7 ms)" : "");
    }
    return 0;
}
