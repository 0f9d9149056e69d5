// The cost of one frame: a calendar-like tree of about 2,000 parts (600 of them text fields) drawn
// by the stage renderer at 640 x 1136, against painting the same rectangles, images and texts
// directly with QPainter (texts laid out once beforehand, as QTextLayout allows).
#include "stage/Bitmap.h"
#include "stage/Container.h"
#include "stage/Renderer.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/TextField.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCols = 7;
// The grid runs a little past the screen: 29 rows of 38 starting at 48 end at 1150, against a
// height of 1136. The last row starts at 1112, so its third text, 24 lower, begins right at the
// screen's bottom edge.
constexpr int kRows = 29; // 203 day cells, 3 texts each
constexpr double kCellW = 640.0 / kCols;
constexpr double kCellH = 38;
constexpr double kTop = 48;
const QSize kScreen(640, 1136);

// One picture held twice: as a stage tree, whose parts are placed relative to their parents, and
// as flat lists in stage coordinates for BM_DirectPaint. buildScene fills both side by side, so a
// change to one has to be made to the other or the two timings stop being comparable.
struct Scene {
    std::shared_ptr<stage::Stage> stage;
    std::shared_ptr<stage::Shape> moving; // moved a little every frame, as a tween would
    int parts = 0;
    int texts = 0;

    // The same drawing as plain QPainter calls.
    struct Rect { QRectF r; QColor c; };
    // A negative width marks a filled shape that uses fill; otherwise the path is a line stroked
    // with line and width.
    struct Path { QPainterPath path; QColor fill; QColor line; double width = -1; };
    std::vector<Path> paths;
    // The pointer leads to home or away of the same Scene, so the Scene must stay at one address
    // while the list is in use; buildScene keeps it on the heap for its whole life.
    struct Image { QPointF at; const QImage* image; };
    struct Text { QPointF at; QRectF clip; std::unique_ptr<QTextLayout> layout; QColor c; };
    std::vector<Rect> rects;
    std::vector<Image> images;
    std::vector<Text> textRuns;
    QImage home, away;
};

QImage icon(QColor c) {
    QImage img(14, 14, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, so the area around the disc has to be cleared
    // first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, 12, 12));
    return img;
}

// Builds 2,065 parts: 6 for the page, header and grid, 29 weeks, and 10 in each of the 203 cells.
// The stage itself is not counted. Texts come to 3 x 203 plus the title, 610.
std::unique_ptr<Scene> buildScene() {
    auto s = std::make_unique<Scene>();
    s->stage = std::make_shared<stage::Stage>();
    s->stage->setScreenSize(kScreen);
    s->home = icon(QColor(0x1e, 0x5a, 0xa8));
    s->away = icon(QColor(0xc8, 0x32, 0x28));
    auto count = [&](auto p) { ++s->parts; return p; };

    // x and y are relative to the parent; origin is the parent's own place on the stage and serves
    // only the flat copy. A wrong origin would leave the tree right and shift the direct drawing.
    auto addText = [&](stage::Container& parent, QPointF origin, const QString& str, double x, double y,
                       double w, double size, quint32 color, bool bold) {
        auto t = count(std::make_shared<stage::TextField>());
        stage::TextFormat f;
        f.size = size;
        f.bold = bold;
        f.color = color;
        t->setFormat(f);
        t->setBox(w, size * 1.4);
        t->setText(str);
        t->setPosition(x, y);
        parent.addChild(t);
        ++s->texts;

        QFont font(f.font);
        font.setPixelSize(int(size));
        font.setBold(bold);
        auto layout = std::make_unique<QTextLayout>(str, font);
        layout->beginLayout();
        // Only one line is created, so text that does not fit the width w would be missing from
        // the direct drawing.
        QTextLine line = layout->createLine();
        line.setLineWidth(w);
        layout->endLayout();
        const QPointF at = origin + QPointF(x, y);
        // fromRgb ignores the alpha bits, so a colour such as 0x222222 comes out opaque.
        s->textRuns.push_back({at, QRectF(at, QSizeF(w, size * 1.4)), std::move(layout), QColor::fromRgb(color)});
    };
    // As in addText, r is relative to the parent and is moved by origin for the flat copy. The
    // shape is returned so that the caller can keep hold of it.
    auto addRect = [&](stage::Container& parent, QPointF origin, QRectF r, quint32 color) {
        auto sh = count(std::make_shared<stage::Shape>());
        sh->graphics().beginFill(color);
        sh->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
        sh->graphics().endFill();
        parent.addChild(sh);
        s->rects.push_back({r.translated(origin), QColor::fromRgb(color)});
        return sh;
    };

    auto page = count(std::make_shared<stage::Container>());
    s->stage->addChild(page);
    addRect(*page, {}, QRectF(0, 0, 640, 1136), 0xf4f4f0);
    auto header = count(std::make_shared<stage::Container>());
    page->addChild(header);
    addRect(*header, {}, QRectF(0, 0, 640, kTop), 0x1e3a5f);
    addText(*header, {}, QStringLiteral("July 2024"), 20, 8, 300, 24, 0xffffff, true);

    static const char* kOpponents[] = {"at BOS", "vs NYY", "at TOR", "vs TB", "vs BAL", "at CLE", "vs DET"};
    auto grid = count(std::make_shared<stage::Container>());
    grid->setY(kTop);
    page->addChild(grid);
    for (int row = 0; row < kRows; ++row) {
        auto week = count(std::make_shared<stage::Container>());
        week->setY(row * kCellH);
        grid->addChild(week);
        for (int col = 0; col < kCols; ++col) {
            const int day = row * kCols + col + 1;
            // Must equal the sum of the grid's, week's and cell's offsets. For row 3, column 3
            // that is x = 3 x 91.43 = 274.3 and y = 48 + 3 x 38 = 162.
            const QPointF origin(col * kCellW, kTop + row * kCellH);
            auto cell = count(std::make_shared<stage::Container>());
            cell->setX(col * kCellW);
            week->addChild(cell);
            // Seven columns make the parity flip from row to row as well, giving a chequerboard:
            // day 1 is white, day 2 beside it and day 8 below it are tinted.
            addRect(*cell, origin, QRectF(0, 0, kCellW - 1, kCellH - 1), day % 2 ? 0xffffff : 0xeef2f7);
            auto mark = addRect(*cell, origin, QRectF(0, kCellH - 4, kCellW - 1, 3), 0x1e3a5f);
            // Day 25's bar is the part BM_TreeFrame moves; that benchmark dereferences it, so the
            // grid needs at least four rows and four columns.
            if (row == 3 && col == 3) s->moving = mark;
            // The home/away badge: a container holding the symbol's bitmap.
            auto badge = count(std::make_shared<stage::Container>());
            badge->setPosition(kCellW - 18, 3);
            cell->addChild(badge);
            auto disc = count(std::make_shared<stage::Shape>());
            disc->graphics().beginFill(0xdde3ea);
            disc->graphics().drawCircle(7, 7, 8);
            disc->graphics().endFill();
            badge->addChild(disc);
            QPainterPath circle;
            // The centre is the badge's offset (kCellW - 18, 3) plus the disc's own (7, 7).
            circle.addEllipse(origin + QPointF(kCellW - 18 + 7, 3 + 7), 8, 8);
            s->paths.push_back({circle, QColor::fromRgb(0xdde3ea), {}, -1});
            auto bmp = count(std::make_shared<stage::Bitmap>(day % 3 ? s->home : s->away, true));
            badge->addChild(bmp);
            s->images.push_back({origin + QPointF(kCellW - 18, 3), day % 3 ? &s->home : &s->away});
            // Numbers wrap after 31: day 32 shows 1 and day 203 shows 17.
            addText(*cell, origin, QString::number((day - 1) % 31 + 1), 3, 2, 30, 11, 0x222222, true);
            // With seven columns, day % 7 depends on the column alone, so a column repeats one
            // opponent; the last column gets index 0.
            addText(*cell, origin, QString::fromLatin1(kOpponents[day % 7]), 3, 14, kCellW - 6, 10, 0x1e3a5f, false);
            addText(*cell, origin, QStringLiteral("7:05 PM  TV"), 3, 24, kCellW - 6, 9, 0x666666, false);
            auto rule = count(std::make_shared<stage::Shape>());
            rule->graphics().lineStyle(1, 0xc0c8d0);
            rule->graphics().moveTo(3, 13.5);
            rule->graphics().lineTo(kCellW - 22, 13.5);
            cell->addChild(rule);
            QPainterPath line;
            line.moveTo(origin + QPointF(3, 13.5));
            line.lineTo(origin + QPointF(kCellW - 22, 13.5));
            s->paths.push_back({line, {}, QColor::fromRgb(0xc0c8d0), 1});
        }
    }
    return s;
}

// The renderer outlives the loop, so what it caches in one frame is there for the next. Building
// the scene is not timed, but clearing the image is, as in the other two benchmarks.
void BM_TreeFrame(benchmark::State& state) {
    auto scene = buildScene();
    stage::Renderer renderer;
    QImage screen(kScreen, QImage::Format_ARGB32_Premultiplied);
    int tick = 0;
    for (auto _ : state) {
        scene->moving->setX((++tick % 2) ? 1 : 0); // something changes every frame
        screen.fill(Qt::white);
        QPainter p(&screen);
        renderer.render(p, *scene->stage, stage::Renderer::showAllTransform(*scene->stage));
        p.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["parts"] = scene->parts;
    state.counters["texts"] = scene->texts;
    // These two figures describe the last frame drawn, not a sum over the run.
    state.counters["layers"] = renderer.lastStats().layers;
    state.counters["relaid"] = renderer.lastStats().textsRasterised;
}

// Every frame starts with empty caches: what the first frame of a new page costs.
void BM_TreeFrameCold(benchmark::State& state) {
    auto scene = buildScene();
    stage::Renderer renderer;
    QImage screen(kScreen, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Inside the timed loop, so the cost of emptying the caches is part of the result.
        renderer.clearCaches();
        screen.fill(Qt::white);
        QPainter p(&screen);
        renderer.render(p, *scene->stage, stage::Renderer::showAllTransform(*scene->stage));
        p.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

// Paints by kind rather than in tree order: rectangles, paths, images, texts. Badge discs must
// still come before the icons that lie on them. The 1,627 list entries are the tree's parts
// without its 438 containers.
void BM_DirectPaint(benchmark::State& state) {
    auto scene = buildScene();
    QImage screen(kScreen, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        screen.fill(Qt::white);
        QPainter p(&screen);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const auto& r : scene->rects) p.fillRect(r.r, r.c);
        for (const auto& path : scene->paths) {
            if (path.width < 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(path.fill);
                // The path's bounding box gives back the circle's 16 x 16 square, so the ellipse
                // can be drawn without a general path fill.
                p.drawEllipse(path.path.boundingRect());
            } else {
                p.setPen(QPen(path.line, path.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                // Elements 0 and 1 are the moveTo and lineTo points; a path with more segments
                // would lose the rest here.
                p.drawLine(path.path.elementAt(0), path.path.elementAt(1));
            }
        }
        for (const auto& i : scene->images) p.drawImage(i.at, *i.image);
        for (const auto& t : scene->textRuns) {
            p.setPen(t.c);
            // Each call replaces the previous clip. Texts come last, so no clip cuts the shapes,
            // and the next frame's new painter starts without one.
            p.setClipRect(t.clip);
            t.layout->draw(&p, t.at);
        }
        p.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["parts"] = scene->parts;
    state.counters["texts"] = scene->texts;
}

// Reports only the statistics over ten repetitions, such as mean and median, not the single runs.
BENCHMARK(BM_TreeFrame)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_TreeFrameCold)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_DirectPaint)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Must precede the QGuiApplication, which picks its platform when constructed; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before the benchmarks run, since the scene's fonts and text layouts need it.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
