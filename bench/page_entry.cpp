// Entering every page through the real root timeline, as the app binds it (app::registerClasses),
// and the drag and coasting frames of every list, at 640 x 1136 and 1280 x 2272.
//
// The pages' documents are served by the demo's content server (demo/content), in this process
// on the loopback address: the content, standings and weather addresses all point at it. The
// team data file and the positions file are stored, as after a first run; the team data
// refresh stays on a closed port, so the stored file stays as it is.
//
// - BM_EnterPage/<frame>: the root comes from the chooser (frame 2) to the page's frame; the
//   frame's set-up builds the page, one frame tick runs and the app's renderer draws the first
//   frame (`entry_`: wall clock). Then the stored-file reads and the downloads complete, and the
//   next frame is drawn (`fill_`: the main thread's processor time, so that the waits for the
//   server on its own thread do not count; `fill_frame_` that frame's share, `fill_frame_wall_`
//   the same frame by the wall clock (what Qt's drawing hands to its thread pool and waits for
//   counts there), `fill_texts` the texts it laid out; `fill_reads_` the completions before that
//   frame, `fill_reads_faults` and `fill_reads_waits` the main thread's page faults and the times
//   it slept for something (a poll, a lock) in them, `fill_frame_faults` the frame's faults;
//   `wait_idle_` the same wait for documents with none on their way, the waiting's own share of
//   fill_reads_). The iteration's time is the two together: what the page costs until it stands
//   filled on the screen, as if it all fell in one frame. `leave_`:
//   leaving the page for the chooser before each entry (its teardown and the chooser's frame).
// - BM_OpenWeather: on the schedule, a tap on the weather button, the frame tick and the first
//   frame of the pop-up sliding in (wall clock); `slide_` the frames until it rests. The page was
//   entered afresh and drawn before the tap, as in the app: its texts are in the renderer's
//   cache, the new pop-up's are not.
// - BM_DragList/<list>: drags of 480 units over 24 frames, then the coasting (or settling)
//   frames until the list rests (at most 90 frames), back and forth; each frame is the pointer
//   event, the frame tick and the drawing.
// Counters p50_ms, p99_ms and max_ms: the median, 99th percentile and worst of the iterations
// (each the median over repetitions).
#include "bench/bench_support.h"

#include "bench/content_server.h"
#include "platform/DesktopHttp.h"
#include "platform/Services.h"
#include "shell/PageMap.h"
#include "stage/Clock.h"
#include "stage/Renderer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

namespace {

// The main thread's processor time in ms.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The main thread's page faults and voluntary context switches (each a sleep until something
// woke it) so far.
struct ThreadEvents {
    long faults = 0, waits = 0;
    ThreadEvents since(const ThreadEvents& before) const { return {faults - before.faults, waits - before.waits}; }
};
ThreadEvents threadEvents() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return {u.ru_minflt + u.ru_majflt, u.ru_nvcsw};
}

int inFlight() {
    const auto http = std::dynamic_pointer_cast<platform::DesktopHttp>(platform::Services::current().http);
    return http ? http->inFlight() : 0;
}

// Handles events until no download is under way and nothing more came for a quiet while (the
// stored-file reads and the pictures' decoding complete through the event queue).
void waitForDocuments() {
    QElapsedTimer t;
    t.start();
    int quiet = 0;
    while (quiet < 3 && t.elapsed() < 10000) {
        bench::settle(10);
        quiet = inFlight() == 0 ? quiet + 1 : 0;
    }
}

// The app: the root timeline on the stage, stopped on the chooser (the stored start page names
// it), drawn by one renderer as the host window's.
struct App {
    stage::Runtime runtime;
    std::shared_ptr<stage::Clip> root;
    stage::Renderer renderer;
    bench::Screen screen;
    bool ok = false;

    explicit App(QSize size) : screen(size) {
        bench::loadApp(runtime);
        runtime.stage().setScreenSize(size);
        root = runtime.symbols().createAs<stage::Clip>(shell::RootTimeline::kSymbol);
        runtime.stage().addChild(root);
        ok = bench::pumpUntil([&] { return !root->isPlaying(); }) && root->currentFrame() == shell::pages::kChooser;
        waitForDocuments();
        frame();
    }
    ~App() { runtime.stage().removeChild(root.get()); }

    void tick() { runtime.advance(1000.0 / runtime.clock().frameRate()); }
    void frame() {
        tick();
        screen.paint(renderer, runtime.stage());
    }
    // To the page's frame from the chooser, its documents in and drawn: where a case starts.
    void enter(int page) {
        root->gotoAndStop(shell::pages::kChooser);
        waitForDocuments();
        root->gotoAndStop(page);
        frame();
        waitForDocuments();
        frame();
    }
    // Where a tap on the named part lands (stage units); nothing when there is no such part.
    std::optional<QPointF> placeOf(const QString& path) const {
        stage::DisplayObject* part = stage::ScriptRunner::findPath(*root, path);
        if (!part)
            return std::nullopt;
        const QRectF box = part->bounds(nullptr);
        return box.isEmpty() ? part->localToStage({0, 0}) : box.center();
    }
    void tapAt(QPointF p) {
        runtime.stage().pointerDown(p);
        runtime.stage().pointerUp(p);
    }
    void tap(const QString& path) {
        if (const auto p = placeOf(path))
            tapAt(*p);
    }
};

QSize screenOf(const benchmark::State& state, int first) {
    return QSize(int(state.range(first)), int(state.range(first + 1)));
}

// The phases of one entry, apart so that a profile can take one alone
// (valgrind --tool=callgrind --toggle-collect='*enterPhase*' and so on).
[[gnu::noinline]] void leavePhase(App& app) {
    app.root->gotoAndStop(shell::pages::kChooser);
    app.frame();
}
[[gnu::noinline]] void enterPhase(App& app, int pageFrame) {
    app.root->gotoAndStop(pageFrame);
    app.frame();
}
// The fill's completions alone, before its frame (--toggle-collect='*fillReadsPhase*').
[[gnu::noinline]] void fillReadsPhase() {
    waitForDocuments();
    benchmark::ClobberMemory(); // no tail call: the profiler sees the phase end
}
// The same wait with nothing on its way: what the waiting itself costs the main thread (ms), a
// part of every fill_reads_.
[[gnu::noinline]] double idleWaitPhase() {
    const double cpu0 = threadCpuMs();
    waitForDocuments();
    return threadCpuMs() - cpu0;
}
// The completions' and the frame's shares: the main thread's processor time (ms) and events,
// and the frame by the wall clock (ms).
struct FillShares {
    double readsCpu = 0, frameCpu = 0, frameWall = 0;
    ThreadEvents reads, frame;
};
[[gnu::noinline]] FillShares fillPhase(App& app) {
    FillShares s;
    const double cpu0 = threadCpuMs();
    const ThreadEvents e0 = threadEvents();
    fillReadsPhase();
    const double cpu1 = threadCpuMs();
    const ThreadEvents e1 = threadEvents();
    QElapsedTimer t;
    t.start();
    app.frame();
    s.frameWall = bench::msSince(t);
    s.frameCpu = threadCpuMs() - cpu1;
    s.readsCpu = cpu1 - cpu0;
    s.reads = e1.since(e0);
    s.frame = threadEvents().since(e1);
    return s;
}
// The tap that opens the weather pop-up and the frame it starts (--toggle-collect='*openPhase*').
[[gnu::noinline]] void openPhase(App& app, QPointF button) {
    app.tapAt(button);
    app.frame();
    benchmark::ClobberMemory(); // no tail call: the profiler sees the phase end
}

void BM_EnterPage(benchmark::State& state) {
    const int pageFrame = int(state.range(0));
    App app(screenOf(state, 1));
    if (!app.ok) {
        state.SkipWithError("the root did not stop on the chooser");
        return;
    }
    app.enter(pageFrame); // once before timing: the first entry of a page in a run pays Qt's one-time costs
    bench::FrameTimes whole, entry, fill, fillReads, fillFrame, fillFrameWall, leave;
    bench::FrameTimes readsFaults, readsWaits, frameFaults; // (counts, not ms)
    bench::FrameTimes idle;
    int texts = 0, shared = 0, fillTexts = 0, fillShared = 0;
    for (auto _ : state) {
        // Leaving the page for the chooser: its teardown and the chooser's frame (in the app, a
        // page left for another page through the menu tears down in that page's entry frame).
        QElapsedTimer t;
        t.start();
        leavePhase(app);
        leave.add(bench::msSince(t));
        waitForDocuments();
        app.frame();
        idle.add(idleWaitPhase());
        // A first visit: none of the page's texts has been drawn lately.
        app.renderer.clearCaches();
        t.restart();
        enterPhase(app, pageFrame);
        const double entered = bench::msSince(t);
        texts = app.renderer.lastStats().textsRasterised;
        shared = app.renderer.lastStats().textsShared;
        if (app.root->currentFrame() != pageFrame) {
            state.SkipWithError("the root did not stop on the page's frame");
            return;
        }
        // The completions of the reads and downloads and the frame after them; the waits do
        // not count.
        const double cpu0 = threadCpuMs();
        const FillShares shares = fillPhase(app);
        const double filled = threadCpuMs() - cpu0;
        fillTexts = app.renderer.lastStats().textsRasterised;
        fillShared = app.renderer.lastStats().textsShared;
        entry.add(entered);
        fill.add(filled);
        fillReads.add(shares.readsCpu);
        fillFrame.add(shares.frameCpu);
        fillFrameWall.add(shares.frameWall);
        readsFaults.add(double(shares.reads.faults));
        readsWaits.add(double(shares.reads.waits));
        frameFaults.add(double(shares.frame.faults));
        whole.add(entered + filled);
        state.SetIterationTime((entered + filled) / 1e3);
    }
    whole.report(state);
    entry.report(state, "entry_");
    fill.report(state, "fill_");
    fillReads.report(state, "fill_reads_");
    idle.report(state, "wait_idle_");
    fillFrame.report(state, "fill_frame_");
    fillFrameWall.report(state, "fill_frame_wall_");
    leave.report(state, "leave_");
    state.counters["entry_texts"] = texts;
    state.counters["entry_texts_shared"] = shared;
    state.counters["fill_texts"] = fillTexts;
    state.counters["fill_texts_shared"] = fillShared;
    state.counters["fill_reads_faults"] = readsFaults.percentile(50);
    state.counters["fill_reads_waits"] = readsWaits.percentile(50);
    state.counters["fill_frame_faults"] = frameFaults.percentile(50);
}

void BM_OpenWeather(benchmark::State& state) {
    App app(screenOf(state, 0));
    if (!app.ok) {
        state.SkipWithError("the root did not stop on the chooser");
        return;
    }
    app.enter(shell::pages::kSchedule);
    bench::FrameTimes first, slide;
    for (auto _ : state) {
        // A first opening: the page has been drawn since it was entered (its texts and pictures
        // are the renderer's), the pop-up and the page's blur never. Where the finger lands is
        // found by name before the timing (a walk of the tree that the app's tap never makes).
        const auto button = app.placeOf(QStringLiteral("showpopUpWeather"));
        if (!button) {
            state.SkipWithError("no weather button");
            return;
        }
        QElapsedTimer t;
        t.start();
        openPhase(app, *button);
        const double ms = bench::msSince(t);
        first.add(ms);
        state.SetIterationTime(ms / 1e3);
        for (int i = 0; i < 60; ++i) { // the slide in
            t.restart();
            app.frame();
            slide.add(bench::msSince(t));
        }
        app.tap(QStringLiteral("popUpWeather.closePopUp"));
        for (int i = 0; i < 60; ++i)
            app.frame();
        // A new pop-up, as entering the page builds it, on a first visit of the page: the
        // renderer keeps nothing of the pop-up drawn before.
        app.root->gotoAndStop(shell::pages::kChooser);
        app.frame();
        app.renderer.clearCaches();
        app.root->gotoAndStop(shell::pages::kSchedule);
        app.frame();
        waitForDocuments();
        app.frame();
    }
    first.report(state);
    slide.report(state, "slide_");
}

// The lists, each on its page: where the drag starts (stage units) and which way it goes.
struct List {
    const char* name;
    int frame;
    QPointF start;
    QPointF drag; // one drag's way; every other drag goes back
    bool weather = false;
};
const List kLists[] = {
    {"schedule strip", shell::pages::kSchedule, {320, 400}, {-480, 0}},
    {"weather slide", shell::pages::kSchedule, {320, 600}, {-480, 0}, true},
    {"news pane", shell::pages::kNews, {320, 800}, {0, -480}},
    {"scores area", shell::pages::kScores, {320, 800}, {0, -480}},
    {"promotions scroller", shell::pages::kPromos, {320, 800}, {0, -480}},
    {"standings pager", shell::pages::kStandings, {320, 600}, {-480, 0}},
};

void BM_DragList(benchmark::State& state) {
    const List& list = kLists[state.range(0)];
    state.SetLabel(list.name);
    App app(screenOf(state, 1));
    if (!app.ok) {
        state.SkipWithError("the root did not stop on the chooser");
        return;
    }
    app.enter(list.frame);
    if (list.weather) {
        app.tap(QStringLiteral("showpopUpWeather"));
        for (int i = 0; i < 60; ++i)
            app.frame();
    }
    constexpr int kDragFrames = 24, kCoastFrames = 90;
    bench::GestureFrameTimes times;
    int step = 0, dir = 1;
    stage::Stage& stage = app.runtime.stage();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (step == 0)
            stage.pointerDown(list.start);
        if (step < kDragFrames) {
            ++step;
            stage.pointerMove(list.start + list.drag * dir * step / kDragFrames);
            if (step == kDragFrames)
                stage.pointerUp(stage.pointer());
        } else if (++step >= kDragFrames + kCoastFrames) {
            step = 0;
            dir = -dir;
        }
        app.tick();
        const double input = bench::msSince(t);
        app.screen.paint(app.renderer, stage);
        times.add(state, input, bench::msSince(t));
    }
    times.report(state);
}

void pages(benchmark::internal::Benchmark* b) {
    using namespace shell::pages;
    for (int f : {kSchedule, kNews, kScores, kPromos, kStandings, kPhoto, kInfo})
        for (auto [w, h] : {std::pair{640, 1136}, std::pair{1280, 2272}})
            b->Args({f, w, h});
}
void sizes(benchmark::internal::Benchmark* b) { b->Args({640, 1136})->Args({1280, 2272}); }
void lists(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(std::size(kLists)); ++i)
        for (auto [w, h] : {std::pair{640, 1136}, std::pair{1280, 2272}})
            b->Args({i, w, h});
}

BENCHMARK(BM_EnterPage)
    ->Apply(pages)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenWeather)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DragList)
    ->Apply(lists)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(342) // three drags and their coasting
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

const char* pageName(int frame) {
    using namespace shell::pages;
    switch (frame) {
    case kSchedule: return "schedule (frame 3)";
    case kNews: return "news (frame 4)";
    case kScores: return "scores (frame 5)";
    case kPromos: return "promotions (frame 6)";
    case kStandings: return "standings (frame 7)";
    case kPhoto: return "photo booth (frame 9)";
    case kInfo: return "info (frame 10)";
    default: return "?";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const auto content = bench::startContentServer();
    bench::Folders f(0); // the chooser
    bench::installServices(f, QString::fromStdString(content->address()));
    bench::KeepingReporter reporter;
    if (!bench::runBenchmarks(argc, argv, reporter))
        return 1;

    const char* sizeNames[] = {"/640/1136", "/1280/2272"};
    using namespace shell::pages;
    for (int frame : {kSchedule, kNews, kScores, kPromos, kStandings, kPhoto, kInfo})
        for (const char* size : sizeNames)
            if (const auto* m = reporter.find("BM_EnterPage/" + std::to_string(frame) + size))
                std::printf("FIGURE entering %s%s: median %.2f ms, p99 %.2f ms (entry frame %.2f / %.2f, fill %.2f / "
                            "%.2f; leaving it %.2f / %.2f; aim < 16.7 ms)\n",
                            pageName(frame), size, m->counters.at("p50_ms"), m->counters.at("p99_ms"),
                            m->counters.at("entry_p50_ms"), m->counters.at("entry_p99_ms"),
                            m->counters.at("fill_p50_ms"), m->counters.at("fill_p99_ms"),
                            m->counters.at("leave_p50_ms"), m->counters.at("leave_p99_ms"));
    for (const char* size : sizeNames)
        if (const auto* m = reporter.find(std::string("BM_OpenWeather") + size))
            std::printf("FIGURE opening the weather pop-up%s: median %.2f ms, p99 %.2f ms (slide frames %.2f / %.2f; "
                        "aim < 16.7 ms)\n",
                        size, m->counters.at("p50_ms"), m->counters.at("p99_ms"), m->counters.at("slide_p50_ms"),
                        m->counters.at("slide_p99_ms"));
    for (int i = 0; i < int(std::size(kLists)); ++i)
        for (const char* size : sizeNames)
            if (const auto* m = reporter.find("BM_DragList/" + std::to_string(i) + size))
                std::printf("FIGURE drag and coast, %s%s: median %.2f ms, p99 %.2f ms, worst %.2f ms (aim: p99 < %s)\n",
                            kLists[i].name, size, m->counters.at("p50_ms"), m->counters.at("p99_ms"),
                            m->counters.at("max_ms"), std::string(size) == "/640/1136" ? "8 ms" : "16.7 ms");
    return 0;
}
