// The cost of a frame while an options panel is open: the whole page blurred (20 units, two
// passes, as the panels set it), a dimming layer fading over it and the panel sliding above, at
// 640 x 1136 (show-all scale 1) and 1280 x 2272 (scale 2).
#include "stage/Bitmap.h"
#include "stage/Container.h"
#include "stage/Renderer.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/TextField.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// In stage units. The screen is made 640 by this height times the scale, so the show-all transform
// fits exactly at both scales.
constexpr double kPageH = 1136;

// Keeps handles to the parts that change after the build; page, dimming and panel are siblings on
// the stage, added in that order so that each draws over the one before.
struct Scene {
    std::shared_ptr<stage::Stage> stage;
    std::shared_ptr<stage::Container> page;    // blurred
    std::shared_ptr<stage::Shape> pageMark;    // a part of the page that can be moved
    std::shared_ptr<stage::Shape> dimming;     // fades
    std::shared_ptr<stage::Container> panel;   // slides
    // Counts each call of buildScene's add, containers included but not the stage: 339 for the
    // scene as built.
    int parts = 0;
};

// The rectangle is drawn in the shape's own coordinates and the shape stays at 0, 0, so a later
// setX or setY is an offset from where it was drawn.
std::shared_ptr<stage::Shape> rect(QRectF r, quint32 color, double alpha = 1) {
    auto s = std::make_shared<stage::Shape>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    s->graphics().endFill();
    return s;
}

// The box is 1.4 times the font size high, to hold one line: size 36 gives 50.4.
std::shared_ptr<stage::TextField> text(const QString& str, double x, double y, double w, double size,
                                       quint32 color, bool bold) {
    auto t = std::make_shared<stage::TextField>();
    stage::TextFormat f;
    f.size = size;
    f.bold = bold;
    f.color = color;
    t->setFormat(f);
    t->setBox(w, size * 1.4);
    t->setText(str);
    t->setPosition(x, y);
    return t;
}

// The circle leaves a margin of 2 pixels on each side, so its smoothed edge is not cut off by the
// image.
QImage badge(QColor c) {
    QImage img(28, 28, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 24, 24));
    return img;
}

// A schedule-like page: a header, a month grid of 42 day cells (a background, a badge and three
// texts each) and 12 list rows of a badge, two lines of text and a rule.
std::unique_ptr<Scene> buildScene(int scale, bool blurred) {
    // Only the screen grows with the scale; the layout below stays in the same units, so both
    // scales draw the same parts over a different number of pixels.
    auto s = std::make_unique<Scene>();
    s->stage = std::make_shared<stage::Stage>();
    s->stage->setScreenSize(QSize(640 * scale, int(kPageH) * scale));
    auto add = [&](stage::Container& parent, stage::DisplayObjectPtr child) {
        ++s->parts;
        parent.addChild(child);
    };
    // Painted on the first call only and shared by the cells, the rows and later scenes.
    static const QImage home = badge(QColor(0x1e, 0x5a, 0xa8)), away = badge(QColor(0xc8, 0x32, 0x28));

    s->page = std::make_shared<stage::Container>();
    add(*s->stage, s->page);
    add(*s->page, rect(QRectF(0, 0, 640, kPageH), 0xf4f4f0));
    add(*s->page, rect(QRectF(0, 0, 640, 88), 0x1e3a5f));
    add(*s->page, text(QStringLiteral("Schedule"), 24, 20, 400, 36, 0xffffff, true));
    static const char* kOpponents[] = {"at BOS", "vs NYY", "at TOR", "vs TB", "vs BAL", "at CLE", "vs DET"};
    // Seven columns fill the width; six rows of 88 from y 96 end at 624, just above the list,
    // which starts at 632.
    constexpr double kCellW = 640.0 / 7, kCellH = 88;
    for (int i = 0; i < 42; ++i) {
        auto cell = std::make_shared<stage::Container>();
        // Cell 9, for example, is in column 2 of row 1, at x 182.9 and y 184.
        cell->setPosition((i % 7) * kCellW, 96 + (i / 7) * kCellH);
        add(*s->page, cell);
        add(*cell, rect(QRectF(0, 0, kCellW - 2, kCellH - 2), i % 2 ? 0xffffff : 0xeef2f7));
        auto b = std::make_shared<stage::Bitmap>(i % 3 ? home : away, true);
        b->setPosition(kCellW - 32, 4);
        add(*cell, b);
        add(*cell, text(QString::number(i % 31 + 1), 4, 4, 40, 18, 0x222222, true));
        add(*cell, text(QString::fromLatin1(kOpponents[i % 7]), 4, 34, kCellW - 8, 15, 0x1e3a5f, false));
        add(*cell, text(QStringLiteral("7:05 PM"), 4, 58, kCellW - 8, 13, 0x666666, false));
    }
    for (int i = 0; i < 12; ++i) {
        auto row = std::make_shared<stage::Container>();
        row->setY(632 + i * 40);
        add(*s->page, row);
        add(*row, rect(QRectF(0, 0, 640, 39), i % 2 ? 0xffffff : 0xeef2f7));
        auto b = std::make_shared<stage::Bitmap>(i % 3 ? home : away, true);
        b->setPosition(12, 6);
        add(*row, b);
        add(*row, text(QStringLiteral("July %1  vs Harbor City").arg(i + 1), 52, 2, 420, 17, 0x222222, true));
        add(*row, text(QStringLiteral("7:05 PM  Channel 4  Radio 1010"), 52, 21, 420, 12, 0x666666, false));
        auto rule = std::make_shared<stage::Shape>();
        rule->graphics().lineStyle(1, 0xc0c8d0);
        // Half a unit down, the 1-unit line covers exactly 38 to 39, the last unit of the row's
        // background, instead of straddling two pixel rows at scale 1.
        rule->graphics().moveTo(52, 38.5);
        rule->graphics().lineTo(628, 38.5);
        add(*row, rule);
    }
    // Lies over the bottom 4 units of the header. It must be a child of the page, so that moving
    // it changes what is blurred.
    s->pageMark = rect(QRectF(0, 84, 160, 4), 0xf0b030);
    add(*s->page, s->pageMark);
    // Set on the page container alone; the dimming layer and the panel are outside it and stay
    // sharp.
    if (blurred) s->page->setBlur(stage::Blur{20, 20, 2});

    s->dimming = rect(QRectF(0, 0, 640, kPageH), 0x000000);
    s->dimming->setAlpha(0);
    add(*s->stage, s->dimming);

    s->panel = std::make_shared<stage::Container>();
    add(*s->stage, s->panel);
    add(*s->panel, rect(QRectF(20, 0, 600, 900), 0xffffff));
    add(*s->panel, text(QStringLiteral("Options"), 44, 20, 400, 30, 0x1e3a5f, true));
    for (int i = 0; i < 6; ++i)
        add(*s->panel, text(QStringLiteral("Option %1").arg(i + 1), 44, 90 + i * 60, 400, 22, 0x222222, false));
    return s;
}

// One frame of the slide: the panel moves up and the dimming layer fades in.
void step(Scene& s, int tick) {
    // The slide repeats every 30 frames: t runs from 0 to 29, taking the panel from y 1136 to 266
    // and the dimming from 0 to 0.58, then both jump back.
    const int t = tick % 30;
    s.panel->setY(kPageH - t * 30);
    s.dimming->setAlpha(0.02 * t);
}

// The scene, renderer and image are made before the timed loop. One renderer serves all the
// frames, so that it can reuse a blur from an earlier one.
void run(benchmark::State& state, bool blurred, bool pageChanges) {
    const int scale = int(state.range(0));
    auto scene = buildScene(scale, blurred);
    stage::Renderer renderer;
    QImage screen(scene->stage->screenSize(), QImage::Format_ARGB32_Premultiplied);
    int tick = 0;
    for (auto _ : state) {
        step(*scene, ++tick);
        // Alternates between 4 and 0, starting with 4 on tick 1, so the page differs from the
        // previous frame each time.
        if (pageChanges) scene->pageMark->setX(tick % 2 ? 4 : 0);
        // The image still holds the previous frame, so it is cleared first; this fill is part of
        // the measured time.
        screen.fill(Qt::white);
        QPainter p(&screen);
        renderer.render(p, *scene->stage, stage::Renderer::showAllTransform(*scene->stage));
        p.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    // The layer and reuse figures describe the last frame drawn, not a sum over the run.
    state.counters["parts"] = scene->parts;
    state.counters["layers"] = renderer.lastStats().layers;
    state.counters["reused"] = renderer.lastStats().blursReused;
}

// The page is still under the sliding panel.
void BM_BlurredPage(benchmark::State& state) { run(state, true, false); }
// Something on the page changes every frame too.
void BM_BlurredPageChanging(benchmark::State& state) { run(state, true, true); }
// The same frames with no blur, for reference.
void BM_SharpPage(benchmark::State& state) { run(state, false, false); }

// The argument is the scale that run reads with range(0). Each case is repeated ten times and only
// the aggregates, such as mean and median, are printed.
#define FRAME_CASE(f) \
    BENCHMARK(f)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true)
FRAME_CASE(BM_BlurredPage);
FRAME_CASE(BM_BlurredPageChanging);
FRAME_CASE(BM_SharpPage);

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed; a
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Takes the benchmark options it knows out of argv, so whatever remains is reported as
    // unrecognized and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
