// Peak resident memory (getrusage's ru_maxrss of the child) of scripted runs of the app binary,
// off-screen, with the demo club's files stored and no server reachable:
// - BM_PeakMemoryAllPages: every page the scripted steps reach. The stored start page names no
//   page, so the root plays through its frames (the chooser among them) to the photo booth; from
//   there the options panel's page list goes to the schedule, whose months are swiped through
//   (March to September) and whose weather pop-up is opened and closed, then to the news,
//   scores, promotions, standings and info pages. Each page is drawn (a snapshot), so the
//   renderer's caches grow as a shown app's do.
// - BM_PeakMemorySchedule: the start on the schedule and one frame of it, for comparison.
#include "bench/bench_support.h"
#include "bench/launch.h"

#include <QApplication>

#include <cstdio>

namespace {

QString allPagesScript(const QString& dir) {
    QString s;
    int shot = 0;
    auto snap = [&] { s += QStringLiteral("snapshot %1/shot%2.png\n").arg(dir).arg(++shot); };
    auto go = [&](const char* entry) {
        s += QStringLiteral("tapname showPopUp\nwait 1000\n");
        snap(); // the options panel
        s += QStringLiteral("tapname pageList.%1\nwait 1000\n").arg(QLatin1String(entry));
        snap();
    };
    s += QStringLiteral("wait 1500\n");
    snap(); // the photo booth
    go("LADfixt");
    for (int i = 0; i < 3; ++i) { // June to September
        s += QStringLiteral("drag 500 400 100 400 200\nwait 900\n");
        snap();
    }
    for (int i = 0; i < 6; ++i) { // back to March
        s += QStringLiteral("drag 100 400 500 400 200\nwait 900\n");
        snap();
    }
    s += QStringLiteral("tapname showpopUpWeather\nwait 1000\n");
    snap();
    s += QStringLiteral("tapname popUpWeather.closePopUp\nwait 1000\n");
    for (const char* entry : {"news", "mlbScores", "ladpromo", "mlbstandings", "ladInfo"})
        go(entry);
    s += QStringLiteral("quit\n");
    return s;
}

void run(benchmark::State& state, int startPageCode, bool allPages) {
    double peak = 0;
    for (auto _ : state) {
        bench::Folders f(startPageCode);
        const QString script = f.dir.filePath(QStringLiteral("steps.txt"));
        bench::writeFile(script, allPages ? allPagesScript(f.dir.path()).toUtf8()
                                          : QStringLiteral("wait 1000\nsnapshot %1/shot.png\nquit\n").arg(f.dir.path()).toUtf8());
        const QString errors = f.dir.filePath(QStringLiteral("errors.txt"));
        bench::Child app(bench::appBinary(), f.appArguments() << QStringLiteral("--script") << script,
                         {"QT_QPA_PLATFORM=offscreen"}, errors);
        if (!app.started()) {
            state.SkipWithError("the app binary did not start (build dugby-fixt)");
            return;
        }
        while (app.readLine(120000)) {
        }
        app.finish();
        if (!app.exitedWith(0)) {
            std::fprintf(stderr, "%s", bench::readAll(errors).constData());
            state.SkipWithError("the scripted run failed (its messages are above)");
            return;
        }
        state.SetIterationTime(app.elapsedMs() / 1e3);
        peak = app.peakRssMb();
    }
    state.counters["peak_rss_MB"] = peak;
}

void BM_PeakMemoryAllPages(benchmark::State& state) { run(state, 8, true); }
void BM_PeakMemorySchedule(benchmark::State& state) { run(state, 1, false); }

BENCHMARK(BM_PeakMemoryAllPages)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_PeakMemorySchedule)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::KeepingReporter reporter;
    if (!bench::runBenchmarks(argc, argv, reporter))
        return 1;
    for (const char* name : {"BM_PeakMemoryAllPages", "BM_PeakMemorySchedule"})
        if (const auto* m = reporter.find(name))
            std::printf("FIGURE peak resident memory, %s: %.1f MB\n", name, m->counters.at("peak_rss_MB"));
    return 0;
}
