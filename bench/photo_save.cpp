// The photo booth's save: the booth's container (a camera-size photo fitted to the page and the
// first stamp) drawn into a 960 x 640 opaque white picture, and that picture encoded as the
// desktop photo library stores it (PNG). The drawing runs on the app's thread; the encoding on
// the library's worker thread, so only the drawing can delay a frame. Qt's own PNG writer is
// measured beside the library's encoder.
#include "bench_support.h"

#include "photo/PhotoBooth.h"
#include "platform/PngEncoder.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// A photo as a phone camera takes it, 4032 x 3024: sky, stands and a striped field with fine
// noise, so that the encoder meets what a real photo gives it (no long runs of one colour).
QImage cameraPhoto() {
    QImage image(4032, 3024, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 1300);
    sky.setColorAt(0, QColor(70, 130, 220));
    sky.setColorAt(1, QColor(170, 205, 240));
    p.fillRect(0, 0, 4032, 1300, sky);
    for (int x = 0; x < 4032; x += 48)
        p.fillRect(x, 900, 30, 400, QColor(60 + x % 90, 50, 90));
    for (int i = 0; i < 12; ++i)
        p.fillRect(0, 1300 + i * 144, 4032, 144, i % 2 ? QColor(40, 140, 50) : QColor(55, 165, 60));
    p.end();
    QRandomGenerator noise(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(noise.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); // as the picture loads give it
}

struct BoothScene {
    stage::Runtime runtime;
    std::shared_ptr<photo::funStuff_110> booth;

    BoothScene() {
        bench::loadApp(runtime);
        booth = runtime.symbols().createAs<photo::funStuff_110>(photo::funStuff_110::kSymbol);
        runtime.stage().addChild(booth);
        bench::settle(100); // the stamps read the team data file
        booth->onImageLoaded(cameraPhoto(), nullptr);
        booth->stamp(photo::funStuff_110::Stamp::Mc)->setVisible(true);
    }
};

BoothScene& scene() {
    static BoothScene s;
    return s;
}

// As the desktop photo library stores the picture.
QByteArray encode(const QImage& picture) { return platform::encodePng(picture); }

// Qt's own PNG writer at its default level, for comparison.
QByteArray encodeWithQt(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

void BM_SaveDraw(benchmark::State& state) {
    BoothScene& s = scene();
    for (auto _ : state) {
        QImage picture = s.booth->drawContainer(photo::funStuff_110::kLandscapeSave);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// One encoder on the drawn picture, with the file's size.
void encodeCase(benchmark::State& state, QByteArray (*encoder)(const QImage&)) {
    const QImage picture = scene().booth->drawContainer(photo::funStuff_110::kLandscapeSave);
    for (auto _ : state) {
        QByteArray png = encoder(picture);
        benchmark::DoNotOptimize(png.data());
        state.counters["png_kB"] = double(png.size()) / 1024;
    }
}

void BM_SaveEncode(benchmark::State& state) { encodeCase(state, encode); }
void BM_SaveEncodeOneBand(benchmark::State& state) {
    encodeCase(state, [](const QImage& picture) { return platform::encodePng(picture, 1); });
}
void BM_SaveEncodeQt(benchmark::State& state) { encodeCase(state, encodeWithQt); }

void BM_Save(benchmark::State& state) {
    BoothScene& s = scene();
    for (auto _ : state) {
        QByteArray png = encode(s.booth->drawContainer(photo::funStuff_110::kLandscapeSave));
        benchmark::DoNotOptimize(png.data());
    }
}

BENCHMARK(BM_SaveDraw)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveEncode)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveEncodeOneBand)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveEncodeQt)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Folders f(7); // the photo booth
    bench::installServices(f);
    bench::KeepingReporter reporter;
    if (!bench::runBenchmarks(argc, argv, reporter))
        return 1;
    for (const char* name : {"BM_SaveDraw", "BM_SaveEncode", "BM_SaveEncodeOneBand", "BM_SaveEncodeQt", "BM_Save"})
        if (const auto* m = reporter.find(name))
            std::printf("FIGURE photo save, %s at 960 x 640: median %.1f ms%s\n", name, m->ms,
                        std::string(name) == "BM_Save" ? "  (aim: < 50 ms)" : "");
    scene().booth.reset();
    return 0;
}
