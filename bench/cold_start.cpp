// Cold start: from launching the app binary (a new process, off-screen, the demo club's files
// and a start page naming the schedule stored, no server reachable) to the first frame of that
// start page drawn. The app reports the moment when DUGBY_REPORT_FIRST_FRAME is set; the time
// is taken here, from just before the launch to the report's arrival, so it holds the whole
// process: loading the program and its libraries, Qt's start, the art, the root timeline's start-
// up, the start-page jump, the schedule page's build and reads, and the drawing of the frame.
// The app's own figure (from the kernel's start time of the process, to its 10 ms clock tick)
// is the counter app_reported_ms.
// BM_BareStart times the bare Qt program of bench/bare the same way, in the same run: the aim is
// the app's start within twice the bare program's.
#include "bench/bench_support.h"
#include "bench/launch.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace {

bench::Folders* folders = nullptr;
QString script;

void BM_ColdStart(benchmark::State& state) {
    double reported = 0;
    for (auto _ : state) {
        bench::Child app(bench::appBinary(), folders->appArguments() << QStringLiteral("--script") << script,
                         {"QT_QPA_PLATFORM=offscreen", "DUGBY_REPORT_FIRST_FRAME=1"});
        if (!app.started()) {
            state.SkipWithError("the app binary did not start (build dugby-fixt)");
            return;
        }
        std::optional<double> ms;
        while (const auto line = app.readLine(20000)) {
            if (line->find("first frame") == std::string::npos)
                continue;
            ms = app.elapsedMs();
            const auto drawn = line->find("drawn ");
            if (drawn != std::string::npos)
                reported = std::atof(line->c_str() + drawn + 6);
            break;
        }
        app.stop();
        if (!ms) {
            state.SkipWithError("the app reported no first frame");
            return;
        }
        state.SetIterationTime(*ms / 1e3);
    }
    state.counters["app_reported_ms"] = reported;
}

// The bare program: launch to its line saying it has drawn.
void BM_BareStart(benchmark::State& state) {
    for (auto _ : state) {
        bench::Child bare(QStringLiteral(DUGBY_BARE_BINARY), {}, {"QT_QPA_PLATFORM=offscreen"});
        if (!bare.started()) {
            state.SkipWithError("the bare program did not start (build bare_start)");
            return;
        }
        std::optional<double> ms;
        while (const auto line = bare.readLine(20000)) {
            if (line->find("first frame") == std::string::npos)
                continue;
            ms = bare.elapsedMs();
            break;
        }
        bare.finish();
        if (!ms) {
            state.SkipWithError("the bare program reported no frame");
            return;
        }
        state.SetIterationTime(*ms / 1e3);
    }
}

BENCHMARK(BM_BareStart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(6)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_ColdStart)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(6)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Folders f(1); // the schedule
    folders = &f;
    script = f.dir.filePath(QStringLiteral("cold.txt"));
    bench::writeFile(script, "wait 20000\nquit\n");
    bench::KeepingReporter reporter;
    if (!bench::runBenchmarks(argc, argv, reporter))
        return 1;
    const auto* bare = reporter.find("BM_BareStart");
    if (const auto* m = reporter.find("BM_ColdStart")) {
        std::printf("FIGURE cold start to the first frame of the stored schedule page: %.0f ms (app's own report "
                    "%.0f ms; aim < 400 ms)\n",
                    m->ms, m->counters.count("app_reported_ms") ? m->counters.at("app_reported_ms") : 0.0);
        if (bare && bare->ms > 0)
            std::printf("FIGURE cold start against the bare Qt program (%.0f ms): %.2f x (aim <= 2)\n", bare->ms,
                        m->ms / bare->ms);
    }
    return 0;
}
