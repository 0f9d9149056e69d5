// Peak resident memory of scripted runs of the app binary, off-screen, with the demo club's files
// stored and the demo's content server (in this process, on loopback) serving every document:
// - BM_PeakMemoryAllPages: every page the scripted steps reach. The stored start page names no
//   page, so the root plays through its frames (the chooser among them) to the photo booth; from
//   there the options panel's page list goes to the schedule, whose months are swiped through
//   (March to September) and whose weather pop-up is opened and closed, then to the news page,
//   where the first story's article is opened in the web view, then to the scores, promotions,
//   standings and info pages. Each page is drawn (a snapshot), so the renderer's caches grow as a
//   shown app's do.
// - BM_PeakMemorySchedule: the start on the schedule and one frame of it, for comparison.
// The app's own process (peak_rss_MB: its ru_maxrss, and app_hwm_MB: its VmHWM, read while it
// runs) is reported apart from the helper processes it starts (the web engine's: their peaks
// added up, helpers_MB, and their count).
#include "bench/bench_support.h"
#include "bench/launch.h"

#include "bench/content_server.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace {

QString server; // the content server's address

// The peak resident memory (VmHWM) of a process and of its descendants, each read from /proc
// while the process runs.
class ProcessPeaks {
public:
    explicit ProcessPeaks(pid_t root) : root_(root) {}
    void sample() {
        std::map<pid_t, pid_t> parents;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool isPid = false;
            const pid_t pid = entry.toInt(&isPid);
            if (isPid)
                parents[pid] = parentOf(pid);
        }
        for (const auto& [pid, parent] : parents) {
            pid_t p = pid;
            while (p > 1 && p != root_)
                p = parents.count(p) ? parents[p] : 0;
            if (p == root_)
                peaks_[pid] = std::max(peaks_[pid], hwmMb(pid));
        }
    }
    double appMb() const { return peaks_.count(root_) ? peaks_.at(root_) : 0; }
    double helpersMb() const {
        double sum = 0;
        for (const auto& [pid, mb] : peaks_)
            sum += pid == root_ ? 0 : mb;
        return sum;
    }
    int helpers() const { return int(peaks_.size()) - (peaks_.count(root_) ? 1 : 0); }

private:
    // The number after `key` in the process's status file (0 when it has gone).
    static double statusField(pid_t pid, const char* key) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string word;
        while (status >> word)
            if (word == key) {
                double value = 0;
                status >> value;
                return value;
            }
        return 0;
    }
    static pid_t parentOf(pid_t pid) { return pid_t(statusField(pid, "PPid:")); }
    static double hwmMb(pid_t pid) { return statusField(pid, "VmHWM:") / 1024.0; }
    pid_t root_;
    std::map<pid_t, double> peaks_;
};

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
    go("news");
    s += QStringLiteral("wait 6000\n"); // the configuration, the feed and its pictures
    snap();
    s += QStringLiteral("tapname NEWSslide.scroll_mc.scroller.holder_mc.item0.read_mc\nwait 4000\n"); // its article
    snap();
    for (const char* entry : {"mlbScores", "ladpromo", "mlbstandings", "ladInfo"})
        go(entry);
    s += QStringLiteral("quit\n");
    return s;
}

void run(benchmark::State& state, int startPageCode, bool allPages) {
    double peak = 0, appHwm = 0, helpersMb = 0;
    int helpers = 0;
    for (auto _ : state) {
        bench::Folders f(startPageCode);
        const QString script = f.dir.filePath(QStringLiteral("steps.txt"));
        bench::writeFile(script, allPages ? allPagesScript(f.dir.path()).toUtf8()
                                          : QStringLiteral("wait 1000\nsnapshot %1/shot.png\nquit\n").arg(f.dir.path()).toUtf8());
        const QString errors = f.dir.filePath(QStringLiteral("errors.txt"));
        bench::Child app(bench::appBinary(), f.appArguments(server) << QStringLiteral("--script") << script,
                         {"QT_QPA_PLATFORM=offscreen"}, errors);
        if (!app.started()) {
            state.SkipWithError("the app binary did not start (build dugby-fixt)");
            return;
        }
        ProcessPeaks peaks(app.pid());
        QElapsedTimer t;
        t.start();
        for (;;) {
            peaks.sample();
            (void)app.readLine(100); // its output, or a tenth of a second
            siginfo_t info{};
            if (waitid(P_PID, id_t(app.pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0)
                break; // ended: its resources are collected below
            if (t.elapsed() >= 120000)
                break;
        }
        appHwm = peaks.appMb();
        helpersMb = peaks.helpersMb();
        helpers = peaks.helpers();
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
    state.counters["app_hwm_MB"] = appHwm;
    state.counters["helpers_MB"] = helpersMb;
    state.counters["helpers"] = helpers;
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
    const auto content = bench::startContentServer();
    server = QString::fromStdString(content->address());
    bench::KeepingReporter reporter;
    if (!bench::runBenchmarks(argc, argv, reporter))
        return 1;
    for (const char* name : {"BM_PeakMemoryAllPages", "BM_PeakMemorySchedule"})
        if (const auto* m = reporter.find(name))
            std::printf("FIGURE peak resident memory, %s: the app's process %.1f MB (VmHWM %.1f MB; aim < 150 MB), "
                        "its %d helper processes %.1f MB together\n",
                        name, m->counters.at("peak_rss_MB"), m->counters.at("app_hwm_MB"),
                        int(m->counters.at("helpers")), m->counters.at("helpers_MB"));
    return 0;
}
