// What the XML limits cost a real team file, and what refusing a hostile document costs.
#include "platform/Xml.h"

#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

namespace {

QString demoTeamFile() {
    QFile f(QStringLiteral(DUGBY_SOURCE_DIR "/demo/content/assets/mlb/NYM13.xml"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The demo club's team file parsed whole, the limits' pass included.
void BM_TeamFileParse(benchmark::State& state) {
    const QString text = demoTeamFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::XmlDocument::parse(text));
}
BENCHMARK(BM_TeamFileParse)->Unit(benchmark::kMillisecond);

// The limits' pass alone over the same file.
void BM_TeamFileLimitsPass(benchmark::State& state) {
    const QString text = demoTeamFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::withinXmlLimits(text));
}
BENCHMARK(BM_TeamFileLimitsPass)->Unit(benchmark::kMillisecond);

// A document nested N levels deep, refused.
void BM_DeepDocumentRefused(benchmark::State& state) {
    const int depth = int(state.range(0));
    const QString text = QString("<a>").repeated(depth) + QString("</a>").repeated(depth);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::XmlDocument::parse(text));
}
BENCHMARK(BM_DeepDocumentRefused)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

// One 4,000-character entity used 100,000 times, refused.
void BM_EntityDocumentRefused(benchmark::State& state) {
    const QString text = "<!DOCTYPE t [<!ENTITY e \"" + QString(4000, 'x') + "\">]><t><Info><teamCity>"
                         + QString("&e;").repeated(100000) + "</teamCity></Info></t>";
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::XmlDocument::parse(text));
}
BENCHMARK(BM_EntityDocumentRefused)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
