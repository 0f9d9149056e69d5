// Frames of the promotions list coasting after a flick, as the app shows it: the root on the
// promotions frame (stored start page 4) at 640 x 1136, the list built from a file of forty
// promotions with descriptions of one to five lines, drawn by the stage renderer the way the host
// window paints. A flick is a press, five ticks of 40 units upwards (or downwards, taking turns so
// that the list stays clear of its ends) and a release; the list then coasts some 72 ticks. A
// frame is the frame tick (the scroller's step) and the drawing of the frame. Counters p50_ms,
// p99_ms and max_ms are the coasting frames' median, 99th percentile and worst (the drag's frames
// as drag_, the frame ticks alone as tick_), each the median over repetitions.
#include "bench/bench_support.h"

#include "feeds/promos/PromotionsList.h"
#include "feeds/ui/IphoneScroller.h"
#include "shell/PageMap.h"
#include "stage/Clock.h"
#include "stage/Renderer.h"

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPromotions = 40;

// Forty promotions, their descriptions from one to five lines long.
QString promotionsFile() {
    static const char* words[] = {"fans", "ballpark", "giveaway", "night", "game", "club", "season", "gates",
                                  "open", "early", "first", "home", "stand", "free", "poster", "family"};
    static const char* months[] = {"APR", "MAY", "JUN", "JUL", "AUG", "SEP"};
    QString out = QStringLiteral("<promotions>");
    for (int i = 0; i < kPromotions; ++i) {
        QString description;
        for (int w = 0; w < 6 + (i * 7) % 36; ++w)
            description += QLatin1String(words[(i + w * 3) % 16]) + QLatin1Char(' ');
        out += QStringLiteral("<promo readMore=\"Read more\" url=\"http://127.0.0.1:9/p#%1\" title=\"Promotion %1 of "
                              "the season\" description=\"%2\" date=\"%3\" month=\"%4\"/>")
                   .arg(i + 1)
                   .arg(description.trimmed())
                   .arg(1 + i % 28)
                   .arg(QLatin1String(months[i % 6]));
    }
    return out + QStringLiteral("</promotions>");
}

// The root stopped on the promotions frame (stored start page 4), its list built.
struct RootOnPromos : bench::LaunchedRoot {
    feeds::Team1* list = nullptr;
    bool ok = false;

    explicit RootOnPromos(QSize screen) : LaunchedRoot(screen) {
        bench::settle();
        list = dynamic_cast<feeds::Team1*>(stage::ScriptRunner::findPath(*root, QStringLiteral("PROMOSslide.list_mc")));
        if (root->currentFrame() != shell::pages::kPromos || !list)
            return;
        // The file's arrival: no server is reachable here.
        list->completeXMLHandler(promotionsFile());
        ok = list->rows().size() == size_t(kPromotions) && list->scroller();
    }
};

void BM_PromotionsCoastFrame(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    RootOnPromos app(size);
    if (!app.ok) {
        state.SkipWithError("the root did not show the promotions list");
        return;
    }
    auto& stage = app.runtime.stage();
    auto& scroller = *app.list->scroller();
    stage::Renderer renderer;
    bench::Screen screen(size);
    for (int i = 0; i < 20; ++i) { // the glide into place, caches warm
        app.runtime.advanceFrames(1);
        screen.paint(renderer, stage);
    }
    bench::FrameTimes ticks;
    auto frame = [&](bench::FrameTimes& times) {
        QElapsedTimer t;
        t.start();
        app.runtime.advanceFrames(1);
        ticks.add(bench::msSince(t));
        screen.paint(renderer, stage);
        const double ms = bench::msSince(t);
        times.add(ms);
        return ms;
    };
    bench::FrameTimes coasting, dragging;
    double up = -1;
    int flicks = 0;
    for (auto _ : state) {
        // Start a flick whenever the list rests.
        if (scroller.coastingSpeed() == 0 && !stage.pointerIsDown()) {
            // Upwards while the list is in its upper half, downwards in its lower half.
            up = -scroller.content()->y() < scroller.content()->height() / 2 ? -1 : 1;
            QPointF at(320, up < 0 ? 900 : 300);
            stage.pointerDown(at);
            frame(dragging);
            for (int i = 0; i < 5; ++i) {
                at.ry() += 40 * up;
                stage.pointerMove(at);
                frame(dragging);
            }
            stage.pointerUp(at);
            ++flicks;
        }
        state.SetIterationTime(frame(coasting) / 1e3);
    }
    coasting.report(state);
    dragging.report(state, "drag_");
    ticks.report(state, "tick_");
    state.counters["flicks"] = flicks;
    state.counters["rows"] = double(app.list->rows().size());
}

BENCHMARK(BM_PromotionsCoastFrame)
    ->Args({640, 1136})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(400)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Folders f(shell::pages::kCodePromos);
    bench::installServices(f);
    bench::KeepingReporter reporter;
    if (!bench::runBenchmarks(argc, argv, reporter))
        return 1;
    if (const auto* m = reporter.find("BM_PromotionsCoastFrame/640/1136"))
        std::printf("FIGURE BM_PromotionsCoastFrame/640/1136: median %.2f ms, p99 %.2f ms, worst %.2f ms  (aim: "
                    "median and p99 < 8 ms)\n",
                    m->counters.at("p50_ms"), m->counters.at("p99_ms"), m->counters.at("max_ms"));
    return 0;
}
