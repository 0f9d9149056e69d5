#pragma once
// What the schedule benchmarks share: a storage folder holding the demo club's stored files, the
// real desktop services over it (no network: every server address is a closed loopback port),
// the app's art and classes, the root timeline, a check that the schedule page is filled, per-
// frame timings with their median and 99th percentile, and a reporter that keeps the medians so
// that a program can print figures made of several cases.

#include "platform/DesktopServices.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "app/Classes.h"
#include "schedule/MonthStrip.h"
#include "schedule/ScheduleScroll.h"
#include "shell/Classes.h"
#include "shell/RootTimeline.h"
#include "shell/ScrollPage.h"
#include "shell/StartPage.h"
#include "shell/TeamData.h"
#include "stage/Clip.h"
#include "stage/Runtime.h"
#include "stage/Renderer.h"
#include "stage/ScriptRunner.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Nothing listens there: a download fails at once and gives no completion.
inline const QString kNoServer = QStringLiteral("http://127.0.0.1:9");

inline QString sourcePath(const char* rel) { return QStringLiteral(DUGBY_SOURCE_DIR "/") + QLatin1String(rel); }
inline QString teamFilePath() { return sourcePath("demo/content/assets/mlb/NYM13.xml"); }
inline QString positionsFilePath() { return sourcePath("demo/content/coords.xml"); }

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return f.readAll();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// An app folder and a storage folder as a fan's phone holds them after a first run: the team
// data file and the positions file stored, and the start page of the given page code.
struct Folders {
    QTemporaryDir dir;
    QString app, storage;

    explicit Folders(int startPageCode) {
        app = dir.filePath(QStringLiteral("app"));
        storage = dir.filePath(QStringLiteral("storage"));
        writeFile(app + "/settings.xml",
                  "<?xml version=\"1.0\" standalone=\"yes\"?>\n<news>\n\t<Info>\n\t\t<team link=\"" + kNoServer.toUtf8()
                      + "/assets/mlb/NYM13.xml\" />\n\t\t<version>14.5.0</version>\n\t</Info>\n</news>\n");
        writeFile(app + "/defaultView.xml", readAll(sourcePath("app/folder/defaultView.xml")));
        writeFile(storage + "/data/currentMLB.xml", readAll(teamFilePath()));
        writeFile(storage + "/data/coords.xml", readAll(positionsFilePath()));
        writeFile(storage + "/defaultView.xml", shell::StartPage::text(startPageCode));
    }

    // The app's command line for these folders, its services at `server` (by default none
    // reachable).
    QStringList appArguments(const QString& server = kNoServer) const {
        return {QStringLiteral("--app-folder"), app, QStringLiteral("--storage"), storage,
                QStringLiteral("--content-server"), server, QStringLiteral("--standings-service"), server,
                QStringLiteral("--weather-service"), server};
    }
};

// The services over the folders; the content, standings and weather addresses are `server`
// (by default none reachable). The team data refresh stays on the closed port of the stored
// settings file, so the stored team file stays as it is.
inline void installServices(const Folders& f, const QString& server = kNoServer) {
    platform::DesktopOptions o;
    o.appFolder = f.app;
    o.storageFolder = f.storage;
    o.picturesFolder = f.dir.filePath(QStringLiteral("pictures"));
    o.settings.contentServer = server;
    o.settings.standingsService = server;
    o.settings.weatherService = server;
    platform::installDesktopServices(o);
}

// The art and the code classes, as the app binds them.
inline void loadApp(stage::Runtime& runtime) {
    runtime.symbols().loadArt(sourcePath("art"));
    app::registerClasses(runtime.symbols());
}

// Handles the app's events (stored-file reads complete) until done holds; false after 10 s.
template <typename Pred>
bool pumpUntil(Pred done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Runs the event loop for a while: what was under way (reads, a refused download) completes.
inline void settle(int ms = 20) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The app's root timeline on the stage at a screen size (pixels), played until it stops on the
// stored start page; taken off the stage at the end.
struct LaunchedRoot {
    stage::Runtime runtime;
    std::shared_ptr<stage::Clip> root;

    explicit LaunchedRoot(QSize screen) {
        loadApp(runtime);
        runtime.stage().setScreenSize(screen);
        root = runtime.symbols().createAs<stage::Clip>(shell::RootTimeline::kSymbol);
        runtime.stage().addChild(root);
        pumpUntil([&] { return !root->isPlaying(); });
    }
    ~LaunchedRoot() { runtime.stage().removeChild(root.get()); }
};

// Whether a schedule page (mcTEAMmainLAD_7) shows the stored files: all seven calendars, the
// month bar's colour, the title and the month the positions file names. The parts are looked up
// once, when the page has been built.
class FilledCheck {
public:
    explicit FilledCheck(stage::DisplayObject& page) {
        using stage::ScriptRunner;
        static const shell::TeamData data = *shell::TeamData::parseBytes(readAll(teamFilePath()));
        city_ = data.text(u"Info/teamCity").toUpper();
        away_ = data.colour(u"Info/awayColor");
        title_ = dynamic_cast<stage::TextField*>(ScriptRunner::findPath(page, QStringLiteral("cityName")));
        bar_ = dynamic_cast<stage::TextField*>(ScriptRunner::findPath(page, QStringLiteral("bottomNav.apr")));
        strip_ = ScriptRunner::findPath(page, QStringLiteral("_container"));
        for (const QString& month : schedule::PanelsTEAM_8::monthNames())
            years_.push_back(dynamic_cast<stage::TextField*>(
                ScriptRunner::findPath(page, QStringLiteral("_container.") + month + QStringLiteral(".year1"))));
    }
    bool complete() const {
        if (!title_ || !bar_ || !strip_ || years_.size() != 7)
            return false;
        for (auto* y : years_)
            if (!y || y->text().isEmpty())
                return false;
        return title_->text() == city_ && bar_->textColor() == away_ && strip_->x() != 0;
    }

private:
    QString city_;
    quint32 away_ = 0;
    stage::TextField* title_ = nullptr;
    stage::TextField* bar_ = nullptr;
    stage::DisplayObject* strip_ = nullptr;
    std::vector<stage::TextField*> years_;
};

// The schedule page inside the root's page clip, or null.
inline stage::DisplayObject* schedulePage(stage::DisplayObject& root) {
    return stage::ScriptRunner::findPath(root, QStringLiteral("LADslide.schedulePage"));
}

// The next parse of any text finds no earlier document kept for it (the reading rules keep the
// documents of the last few texts parsed: sixteen others push them all out).
inline void forgetParsedText() {
    for (int i = 0; i < 16; ++i)
        (void)shell::TeamData::parse(QStringLiteral("<forget n=\"%1\"/>").arg(i));
}

// Per-frame timings of one benchmark repetition.
class FrameTimes {
public:
    void add(double ms) { ms_.push_back(ms); }
    double percentile(double p) const {
        if (ms_.empty())
            return 0;
        std::vector<double> s = ms_;
        std::sort(s.begin(), s.end());
        const size_t i = std::min(s.size() - 1, size_t(std::ceil(p / 100.0 * double(s.size()))) - (p > 0 ? 1 : 0));
        return s[i];
    }
    double max() const { return ms_.empty() ? 0 : *std::max_element(ms_.begin(), ms_.end()); }
    // Median and 99th percentile (and the worst frame) as counters, in ms.
    void report(benchmark::State& state, const char* prefix = "") const {
        state.counters[std::string(prefix) + "p50_ms"] = percentile(50);
        state.counters[std::string(prefix) + "p99_ms"] = percentile(99);
        state.counters[std::string(prefix) + "max_ms"] = max();
    }

private:
    std::vector<double> ms_;
};

// The frames of a gesture: each whole frame (input, tick and drawing) and its drawing alone.
struct GestureFrameTimes {
    FrameTimes whole, drawing;
    // A frame that took `ms`, `inputMs` of it before the drawing.
    void add(benchmark::State& state, double inputMs, double ms) {
        whole.add(ms);
        drawing.add(ms - inputMs);
        state.SetIterationTime(ms / 1e3);
    }
    void report(benchmark::State& state) const {
        whole.report(state);
        drawing.report(state, "draw_");
    }
};

inline double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The console's report, keeping each case's medians (time in ms, and its counters) for the
// figures printed at the end.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    struct Median {
        double ms = 0;
        std::map<std::string, double> counters;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median")
                continue;
            Median m;
            const double factor = r.time_unit == benchmark::kMillisecond ? 1
                                  : r.time_unit == benchmark::kMicrosecond ? 1e-3
                                  : r.time_unit == benchmark::kNanosecond  ? 1e-6
                                                                           : 1e3;
            m.ms = r.GetAdjustedRealTime() * factor;
            for (const auto& [name, c] : r.counters)
                m.counters[name] = c.value;
            medians[r.run_name.str()] = m;
        }
    }
    // The case of that name, whatever its arguments and options ("BM_Frame/640/1136" finds
    // "BM_Frame/640/1136/iterations:300/repeats:5/manual_time").
    const Median* find(const std::string& name) const {
        for (const auto& [key, m] : medians)
            if (key == name || key.rfind(name + "/", 0) == 0)
                return &m;
        return nullptr;
    }
    std::map<std::string, Median> medians;
};

// One frame as the host window paints it: the page's column on white, the show-all transform.
struct Screen {
    QImage image;
    explicit Screen(QSize s) : image(s, QImage::Format_ARGB32_Premultiplied) {}
    void paint(stage::Renderer& r, const stage::Stage& stage) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        r.renderScreen(p, stage); // as the host window paints: the page's column on white
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
};

// Times each iteration as one frame of a gesture on a painted screen: `frame()` gives the
// input and the tick (false when nothing moved in it), then the screen is painted. Returns how
// many frames moved nothing.
template <typename Gesture>
int timeGestureFrames(benchmark::State& state, const stage::Stage& stage, QSize screenSize, Gesture& gesture) {
    stage::Renderer renderer;
    Screen screen(screenSize);
    screen.paint(renderer, stage);
    GestureFrameTimes times;
    int still = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!gesture.frame())
            ++still;
        const double input = msSince(t);
        screen.paint(renderer, stage);
        times.add(state, input, msSince(t));
    }
    times.report(state);
    return still;
}

// Runs the cases the command line selects, reporting to `reporter`; false for an option it
// does not know.
inline bool runBenchmarks(int& argc, char** argv, KeepingReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace bench
