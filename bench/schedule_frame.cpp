// Frames of the schedule page as the app shows it (the root on frame 3, the demo club's stored
// files, the options panel closed), drawn by the stage renderer the way the host window paints:
// - BM_ScheduleFrame: a steady frame, the renderer's caches warm;
// - BM_FirstFrameAfterBuild: the first frame of a newly built page, with a new renderer (as at
//   start-up: nothing of the page is cached yet);
// - BM_EnterScheduleAndDraw: entering the page from the chooser, its build and fill and its
//   first frame together;
// - BM_SwipeFrame: the frames of swipes from month to month (March to September and back), each
//   frame dirty: the pointer event, the frame tick (the pager's drag or its settling tween) and
//   the drawing of the frame.
// Each case runs at 640 x 1136 and 1280 x 2272 and reports the median and the 99th percentile
// of its frames (p50_ms, p99_ms; the worst frame as max_ms), each the median over repetitions.
#include "bench/bench_support.h"

#include "stage/Clock.h"
#include "stage/Renderer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

// The root stopped on the schedule (stored start page 1), its page filled.
struct RootOnSchedule : bench::LaunchedRoot {
    stage::DisplayObject* page = nullptr;
    bool ok = false;

    explicit RootOnSchedule(QSize screen) : LaunchedRoot(screen) {
        ok = root->currentFrame() == 3 && rebuilt();
    }

    // Whether the page that stands now gets filled.
    bool rebuilt() {
        page = bench::schedulePage(*root);
        if (!page)
            return false;
        const bench::FilledCheck filled(*page);
        return bench::pumpUntil([&] { return filled.complete(); });
    }

    // A new page: the root leaves frame 3 and comes back, and the new page is filled.
    bool rebuild() {
        root->gotoAndStop(2);
        bench::settle();
        root->gotoAndStop(3);
        return rebuilt();
    }
};

QSize screenOf(const benchmark::State& state) { return QSize(int(state.range(0)), int(state.range(1))); }

void BM_ScheduleFrame(benchmark::State& state) {
    RootOnSchedule app(screenOf(state));
    if (!app.ok) {
        state.SkipWithError("the root did not show a filled schedule page");
        return;
    }
    stage::Renderer renderer;
    bench::Screen screen(screenOf(state));
    for (int i = 0; i < 3; ++i)
        screen.paint(renderer, app.runtime.stage());
    bench::FrameTimes times;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        screen.paint(renderer, app.runtime.stage());
        const double ms = bench::msSince(t);
        times.add(ms);
        state.SetIterationTime(ms / 1e3);
    }
    times.report(state);
    state.counters["texts_relaid"] = renderer.lastStats().textsRasterised;
    state.counters["layers"] = renderer.lastStats().layers;
}

void BM_FirstFrameAfterBuild(benchmark::State& state) {
    RootOnSchedule app(screenOf(state));
    if (!app.ok) {
        state.SkipWithError("the root did not show a filled schedule page");
        return;
    }
    bench::Screen screen(screenOf(state));
    bench::FrameTimes times;
    int relaid = 0, pictures = 0;
    for (auto _ : state) {
        if (!app.rebuild()) {
            state.SkipWithError("the rebuilt page was not filled");
            return;
        }
        stage::Renderer renderer;
        QElapsedTimer t;
        t.start();
        screen.paint(renderer, app.runtime.stage());
        const double ms = bench::msSince(t);
        times.add(ms);
        state.SetIterationTime(ms / 1e3);
        relaid = renderer.lastStats().textsRasterised;
        pictures = renderer.lastStats().picturesRasterised;
    }
    times.report(state);
    state.counters["texts_relaid"] = relaid;
    state.counters["pictures_rasterised"] = pictures;
}

// Entering the schedule page as a fan meets it: the root comes to frame 3 from the chooser, the
// page is built (its weather parts among them) and filled from the stored files, and its first
// frame is drawn by a new renderer. The counters give the two halves.
void BM_EnterScheduleAndDraw(benchmark::State& state) {
    RootOnSchedule app(screenOf(state));
    if (!app.ok) {
        state.SkipWithError("the root did not show a filled schedule page");
        return;
    }
    bench::Screen screen(screenOf(state));
    bench::FrameTimes whole, build, draw;
    for (auto _ : state) {
        app.root->gotoAndStop(2);
        bench::settle();
        bench::forgetParsedText();
        QElapsedTimer t;
        t.start();
        app.root->gotoAndStop(3);
        if (!app.rebuilt()) {
            state.SkipWithError("the rebuilt page was not filled");
            return;
        }
        const double built = bench::msSince(t);
        stage::Renderer renderer;
        screen.paint(renderer, app.runtime.stage());
        const double ms = bench::msSince(t);
        whole.add(ms);
        build.add(built);
        draw.add(ms - built);
        state.SetIterationTime(ms / 1e3);
    }
    whole.report(state);
    build.report(state, "build_");
    draw.report(state, "draw_");
}

// Swipes between months, one frame per benchmark iteration: a drag of 480 units over 24 frames
// (a flick: the pager moves one month), then the settling tween until the strip rests; then the
// next swipe, towards September until there, then back towards March.
class Swiper {
public:
    Swiper(stage::Runtime& rt, stage::DisplayObject& strip) : rt_(rt), strip_(strip) {}

    // Runs one frame's input and tick; false when the strip did not move in it.
    bool frame() {
        stage::Stage& stage = rt_.stage();
        const double before = strip_.x();
        if (step_ == 0) {
            const int panel = int(std::lround(-before / schedule::PanelsTEAM_8::kPanelWidth));
            if (panel >= 6)
                dir_ = -1;
            else if (panel <= 0)
                dir_ = 1;
            stage.pointerDown(kStart);
        }
        if (step_ < kDragFrames) {
            ++step_;
            stage.pointerMove(kStart + QPointF(-dir_ * kDragUnits * step_ / kDragFrames, 0));
            if (step_ == kDragFrames)
                stage.pointerUp(stage.pointer());
        } else {
            ++step_;
        }
        rt_.advance(1000.0 / rt_.clock().frameRate());
        const bool moved = strip_.x() != before;
        if (step_ > kDragFrames && !moved)
            step_ = 0; // settled: the next swipe starts on the next frame
        return moved;
    }

private:
    static constexpr int kDragFrames = 24;
    static constexpr double kDragUnits = 480;
    inline static const QPointF kStart{320, 400};
    stage::Runtime& rt_;
    stage::DisplayObject& strip_;
    int step_ = 0;
    int dir_ = 1;
};

void BM_SwipeFrame(benchmark::State& state) {
    RootOnSchedule app(screenOf(state));
    if (!app.ok) {
        state.SkipWithError("the root did not show a filled schedule page");
        return;
    }
    stage::DisplayObject* strip = stage::ScriptRunner::findPath(*app.page, QStringLiteral("_container"));
    if (!strip) {
        state.SkipWithError("no month strip");
        return;
    }
    Swiper swiper(app.runtime, *strip);
    // The still frames: the frame between two swipes.
    state.counters["still_frames"] = bench::timeGestureFrames(state, app.runtime.stage(), screenOf(state), swiper);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({640, 1136})->Args({1280, 2272});
}

BENCHMARK(BM_ScheduleFrame)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstFrameAfterBuild)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EnterScheduleAndDraw)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// 7 swipes of about 70 frames each.
BENCHMARK(BM_SwipeFrame)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Folders f(1); // the schedule
    bench::installServices(f);
    bench::KeepingReporter reporter;
    if (!bench::runBenchmarks(argc, argv, reporter))
        return 1;

    for (const char* name : {"BM_ScheduleFrame", "BM_FirstFrameAfterBuild", "BM_EnterScheduleAndDraw", "BM_SwipeFrame"})
        for (const char* size : {"/640/1136", "/1280/2272"}) {
            const auto* m = reporter.find(std::string(name) + size);
            if (!m)
                continue;
            std::printf("FIGURE %s%s: median %.2f ms, p99 %.2f ms, worst %.2f ms%s\n", name, size,
                        m->counters.at("p50_ms"), m->counters.at("p99_ms"), m->counters.at("max_ms"),
                        std::string(size) != "/640/1136"                 ? ""
                        : std::string(name) == "BM_EnterScheduleAndDraw" ? "  (aim: median < 16.7 ms)"
                        : std::string(name) != "BM_FirstFrameAfterBuild"  ? "  (aim: median < 4 ms, p99 < 8 ms)"
                                                                          : "");
        }
    return 0;
}
