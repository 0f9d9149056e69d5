// dugby-artc ART_FOLDER OUTPUT: reads and checks an art folder as a program reads one at run
// time, and writes its symbols in the compiled form that programs carry (stage/CompiledArt.h).
// A broken file stops the build with its file and line.
#include "stage/CompiledArt.h"
#include "stage/SymbolLibrary.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dugby-artc ART_FOLDER OUTPUT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QByteArray compiled;
    try {
        stage::SymbolLibrary().loadArt(folder); // every check of a folder read at run time
        stage::ArtLoader::PictureCache pictures;
        compiled = stage::CompiledArt::write(stage::ArtLoader(folder, pictures).loadFolder(), folder);
    } catch (const stage::ArtError& e) {
        std::fprintf(stderr, "broken art: %s\n", e.what());
        return 1;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(compiled) != compiled.size() || !out.commit()) {
        std::fprintf(stderr, "dugby-artc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
