// Building the schedule page, against parsing its data: the time from entering the root's frame
// 3 (the demo club's team file and positions file stored) until all seven calendars, the month
// bar and the title are filled and the strip stands on the stored month, reads of the stored
// files included, as a ratio to ten plain parses of the team file with the XML reader (the page
// reads its stored files ten times: seven calendars, the bar, the title and the positions).
//
// The machine's speed drifts while others work on it, so each iteration times the ten parses
// right before the build and keeps the ratio of the two; the ratio reported (ratio_p50) is the
// median of those, the parse time the median of the ten-parse times divided by ten.
// The reading rules keep the documents of the last texts parsed; every build starts without
// them, as the first build after a start does.
#include "bench/bench_support.h"

#include "platform/Xml.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

// The root on the chooser (stored start page 0), with the app's services, art and classes.
struct RootOnChooser {
    stage::Runtime runtime;
    std::shared_ptr<stage::Clip> root;

    RootOnChooser() {
        bench::loadApp(runtime);
        runtime.stage().setScreenSize(QSize(640, 1136));
        root = runtime.symbols().createAs<stage::Clip>(shell::RootTimeline::kSymbol);
        runtime.stage().addChild(root);
        bench::pumpUntil([&] { return !root->isPlaying(); });
    }
    ~RootOnChooser() { runtime.stage().removeChild(root.get()); }
};

const QString& teamText() {
    static const QString text = platform::decodeText(bench::readAll(bench::teamFilePath()));
    return text;
}

// Ten plain parses of the team file, in ms.
double tenParses() {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 10; ++i) {
        auto doc = platform::XmlDocument::parse(teamText());
        benchmark::DoNotOptimize(doc);
    }
    return bench::msSince(t);
}

// The ratios and times of one repetition.
struct Ratios {
    bench::FrameTimes ratio, parse;
    void add(double buildMs, double tenParseMs) {
        ratio.add(buildMs / tenParseMs);
        parse.add(tenParseMs / 10);
    }
    void report(benchmark::State& state) const {
        state.counters["ratio_p50"] = ratio.percentile(50);
        state.counters["parse_ms"] = parse.percentile(50);
    }
};

// Entering frame 3 from the chooser until the page is filled.
void BM_EnterScheduleFrame(benchmark::State& state) {
    RootOnChooser app;
    if (app.root->currentFrame() != 2) {
        state.SkipWithError("the root did not stop on the chooser");
        return;
    }
    Ratios ratios;
    for (auto _ : state) {
        app.root->gotoAndStop(2);
        bench::settle();
        const double parses = tenParses();
        bench::forgetParsedText();
        QElapsedTimer t;
        t.start();
        app.root->gotoAndStop(3);
        const qint64 entry = t.nsecsElapsed();
        // Finding the parts to check takes no time of the page's: its reads wait meanwhile.
        stage::DisplayObject* page = bench::schedulePage(*app.root);
        if (!page) {
            state.SkipWithError("frame 3 has no schedule page");
            return;
        }
        const bench::FilledCheck filled(*page);
        t.restart();
        if (!bench::pumpUntil([&] { return filled.complete(); })) {
            state.SkipWithError("the schedule page was not filled");
            return;
        }
        const double ms = double(entry + t.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        ratios.add(ms, parses);
    }
    ratios.report(state);
}

// The page clip of frame 3 built on its own, as the frame builds it (its reads included).
void BM_BuildPageClip(benchmark::State& state) {
    stage::Runtime runtime;
    bench::loadApp(runtime);
    Ratios ratios;
    for (auto _ : state) {
        const double parses = tenParses();
        bench::forgetParsedText();
        QElapsedTimer t;
        t.start();
        auto clip = runtime.symbols().create(QStringLiteral("Voderor"));
        const qint64 build = t.nsecsElapsed();
        stage::DisplayObject* page = clip ? stage::ScriptRunner::findPath(*clip, QStringLiteral("schedulePage")) : nullptr;
        if (!page) {
            state.SkipWithError("no Voderor page clip with a schedule page");
            return;
        }
        const bench::FilledCheck filled(*page);
        t.restart();
        if (!bench::pumpUntil([&] { return filled.complete(); })) {
            state.SkipWithError("the schedule page was not filled");
            return;
        }
        const double ms = double(build + t.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        ratios.add(ms, parses);
        clip.reset();
    }
    ratios.report(state);
}

// The schedule frame's weather parts alone, as the frame builds them: the weather pop-up, whose
// scroll page sets up its slide with both panels when it is put on the stage, and the weather
// button with its badge. Only the building is timed; their reads and downloads run after it.
void BM_BuildWeatherParts(benchmark::State& state) {
    stage::Runtime runtime;
    bench::loadApp(runtime);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto popUp = runtime.symbols().create(QStringLiteral("WeatherPopUp"));
        auto button = runtime.symbols().create(QStringLiteral("WeatherButton"));
        runtime.stage().addChild(popUp);
        runtime.stage().addChild(button);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!stage::ScriptRunner::findPath(*popUp, QStringLiteral("weatherScroll._scroller"))) {
            state.SkipWithError("the weather pop-up has no scroll page set up");
            return;
        }
        runtime.stage().removeChild(popUp.get());
        runtime.stage().removeChild(button.get());
        bench::settle(2);
    }
}

// One plain parse of the team file's text with the XML reader.
void BM_ParseTeamFile(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = platform::XmlDocument::parse(teamText());
        benchmark::DoNotOptimize(doc);
    }
    state.counters["bytes"] = double(teamText().toUtf8().size());
}

BENCHMARK(BM_ParseTeamFile)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_EnterScheduleFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildPageClip)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BuildWeatherParts)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Folders f(0);
    bench::installServices(f);
    bench::KeepingReporter reporter;
    if (!bench::runBenchmarks(argc, argv, reporter))
        return 1;

    // Against the parse benchmark (a tight loop, its memory warm) the parse is faster than
    // beside the builds, so that ratio is the higher of the two.
    const auto* parse = reporter.find("BM_ParseTeamFile");
    for (const char* name : {"BM_EnterScheduleFrame", "BM_BuildPageClip"})
        if (const auto* m = reporter.find(name))
            std::printf("FIGURE schedule build ratio (%s): %.2f, interleaved (build %.2f ms against 10 x %.2f ms "
                        "of parse); %.2f against BM_ParseTeamFile's %.2f ms; aim <= 1.5\n",
                        name, m->counters.at("ratio_p50"), m->ms, m->counters.at("parse_ms"),
                        parse ? m->ms / (10 * parse->ms) : 0.0, parse ? parse->ms : 0.0);
    if (const auto* m = reporter.find("BM_BuildWeatherParts"))
        std::printf("FIGURE weather pop-up and badge built with the schedule frame: %.2f ms\n", m->ms);
    return 0;
}
