// The art built into the programs in its compiled form: every symbol made from it is the symbol
// made from the layout files read and checked in full, and damaged data fails with ArtError.
#include "stage/CompiledArt.h"
#include "stage/Dump.h"
#include "stage/Picture.h"
#include "stage/Renderer.h"
#include "stage/Runtime.h"
#include "stage/SymbolLibrary.h"

#include <QJsonDocument>
#include <QSvgRenderer>

#include <gtest/gtest.h>

using namespace stage;

namespace {

const QString kLayoutFiles = QStringLiteral(DUGBY_SOURCE_DIR "/art");
const QString kFixtureArt = QStringLiteral(DUGBY_FIXTURES "/art");

TEST(CompiledArt, EverySymbolIsTheOneTheLayoutFilesMake) {
    Runtime runtime;
    SymbolLibrary built, read;
    built.loadArt(SymbolLibrary::defaultArtFolder());
    ASSERT_NO_THROW(read.loadArt(kLayoutFiles)); // every layout file read and checked
    QStringList names = read.symbolNames();
    names.sort();
    ASSERT_FALSE(names.isEmpty());
    QStringList builtNames = built.symbolNames();
    builtNames.sort();
    EXPECT_EQ(builtNames, names);
    Renderer renderer;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(built.role(name), read.role(name));
        const auto a = built.create(name), b = read.create(name);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(QJsonDocument(dumpNode(*a)).toJson(), QJsonDocument(dumpNode(*b)).toJson());
        // Colours, fonts, pictures and shapes show in the pixels.
        EXPECT_TRUE(renderer.renderToImage(*a, {320, 480}) == renderer.renderToImage(*b, {320, 480}));
    }
}

const Picture* firstPicture(const DisplayObject& o) {
    if (o.type() == DisplayObject::Type::Picture) return static_cast<const Picture*>(&o);
    if (const auto* c = dynamic_cast<const Container*>(&o))
        for (const auto& child : c->children())
            if (const Picture* p = firstPicture(*child)) return p;
    return nullptr;
}

TEST(CompiledArt, PicturesOfOneFileShareOneReadingOfIt) {
    Runtime runtime;
    SymbolLibrary built;
    built.loadArt(SymbolLibrary::defaultArtFolder());
    const auto a = built.create(QStringLiteral("RootTimeline")), b = built.create(QStringLiteral("RootTimeline"));
    ASSERT_TRUE(a && b);
    const Picture* pa = firstPicture(*a);
    const Picture* pb = firstPicture(*b);
    ASSERT_TRUE(pa && pb);
    ASSERT_TRUE(pa->svg() && pa->svg()->isValid());
    EXPECT_EQ(pa->svg(), pb->svg());
}

TEST(CompiledArt, DamagedDataFailsWithArtError) {
    ArtLoader::PictureCache pictures;
    const QByteArray whole = CompiledArt::write(ArtLoader(kFixtureArt, pictures).loadFolder(), kFixtureArt);
    {
        const CompiledArt art(whole, kFixtureArt);
        ASSERT_FALSE(art.entries().empty());
        for (size_t i = 0; i < art.entries().size(); ++i) EXPECT_TRUE(art.decode(i, pictures));
    }
    // Cut anywhere, or with a byte changed, the data either still reads or fails cleanly.
    QByteArray flipped = whole;
    flipped[12] = char(0x7f); // the string count
    std::vector<QByteArray> damaged = {QByteArray(), QByteArray("DGAC"), flipped};
    for (qsizetype cut = 1; cut < whole.size(); cut += 37) damaged.push_back(whole.left(cut));
    for (const QByteArray& data : damaged) {
        SCOPED_TRACE(data.size());
        try {
            const CompiledArt art(data, kFixtureArt);
            for (size_t i = 0; i < art.entries().size(); ++i) art.decode(i, pictures);
        } catch (const ArtError&) {
        }
    }
    EXPECT_THROW(CompiledArt(whole.left(8), kFixtureArt), ArtError);
}

} // namespace
