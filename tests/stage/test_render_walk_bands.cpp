// A walk over a large screen or layer keeps its drawing calls and draws them afterwards in bands
// of rows on several threads, each band by a painter of its own: the screen must be the one
// painter's, pixel for pixel, whatever the walk meets (texts, pictures, bitmaps, antialiased
// shapes and outlines across the bands' edges, translucent and tinted groups, masks of every
// kind, a blurred page, a turned text drawn by the walk's own painter between kept calls), over
// several frames of one renderer (its caches reused), with the walk's bookkeeping done once.
#include "stage/Bitmap.h"
#include "stage/Picture.h"
#include "stage/Renderer.h"
#include "stage/Stage.h"
#include "tests/common/Cases.h"
#include "tests/stage/HostScreen.h"
#include "tests/stage/Parts.h"

#include <QSvgRenderer>

#include <gtest/gtest.h>

using namespace stage;

namespace {

using parts::card;
using parts::holding;
using parts::html;
using parts::label;
using parts::rect;

// Outlines of every kind: a hairline, thin rules (alone, and two in one path), a ring, a curve,
// and a translucent disc.
std::shared_ptr<Shape> outlines(double y) {
    auto s = std::make_shared<Shape>();
    auto& g = s->graphics();
    g.lineStyle(0, 0x102040); // a hairline, one pixel at any scale
    g.moveTo(12.3, y + 3.7);
    g.lineTo(627.9, y + 58.1);
    g.lineStyle(1, 0x405060); // a rule, drawn as the rectangle it covers
    g.moveTo(0, y + 20.5);
    g.lineTo(640, y + 20.5);
    g.lineStyle(1, 0x506070); // two in one path, stroked
    g.moveTo(320.25, y);
    g.lineTo(320.25, y + 90);
    g.moveTo(20, y + 70.5);
    g.lineTo(300, y + 70.5);
    g.lineStyle(3, 0xc8102e, 0.8);
    g.drawCircle(100.4, y + 45.6, 38.2);
    g.lineStyle(2.5, 0x2050c0);
    g.moveTo(150, y + 80);
    g.curveTo(300, y - 40, 450.5, y + 77.7);
    g.lineStyle(-1);
    g.beginFill(0x30a050, 0.6);
    g.drawCircle(540.7, y + 44.4, 30.3);
    g.endFill();
    return s;
}

// A page of grounds, cards with outlines and texts, a calendar of small cells, reaching past
// the screen's bottom.
std::shared_ptr<Container> page() {
    auto p = holding({rect({0, 0, 640, 1400}, 0xf2f3f7), rect({0, 0, 640, 96.6}, 0x0b2a6f)});
    for (int k = 0; k < 6; ++k) {
        p->addChild(card({20.5, 120.25 + k * 150, 600, 130}, k % 2 ? 0xffffff : 0xe8eef5, 0x8090a0));
        p->addChild(label(QStringLiteral("Row %1 against the Harbour Hawks").arg(k), 50, 140.5 + k * 150));
        p->addChild(html(QStringLiteral("Game <i>%1</i> of the <b>series</b>, 7:05 PM").arg(k + 1), 60.25,
                         190.3 + k * 150, k == 3 ? 0.45 : 1));
        p->addChild(outlines(125 + k * 150));
    }
    // A calendar: 42 cells with a day number each, on fractions of units.
    auto calendar = std::make_shared<Container>();
    for (int d = 0; d < 42; ++d) {
        const double x = 10.3 + (d % 7) * 88.5, y = 1030.7 + (d / 7) * 60.25;
        calendar->addChild(card({x, y, 84, 56}, d % 5 ? 0xffffff : 0xfde8c0, 0xb0b8c4, 10));
        auto day = label(QString::number(d + 1), x + 8, y + 6);
        day->setScaleX(0.6);
        day->setScaleY(0.6);
        calendar->addChild(day);
    }
    p->addChild(calendar);
    return p;
}

QByteArray svgOf(const char* body) {
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"40\" viewBox=\"0 0 60 40\">")
         + body + "</svg>";
}

std::shared_ptr<QSvgRenderer> badge() {
    static const auto svg = std::make_shared<QSvgRenderer>(svgOf(
        "<circle cx='20' cy='20' r='17.5' fill='#c8102e'/>"
        "<rect x='25.5' y='6.25' width='31' height='27' rx='6' fill='#1e3c8c' fill-opacity='0.55'/>"));
    return svg;
}

QImage photo() {
    QImage img(97, 61, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qPremultiply(qRgba(x * 2, y * 4, (x * y) % 256, 128 + (x + y) % 128)));
    return img;
}

using WalkCase = host::Scene;

const WalkCase kCases[] = {
    {"a page of texts, cards and outlines scrolled between pixels",
     [](Stage& s) { s.addChild(page()); },
     [](Stage& s, int frame) { s.children().front()->setY(-71.37 * frame); }},
    {"pictures and bitmaps, straight, scaled and turned",
     [](Stage& s) {
         s.addChild(page());
         for (int k = 0; k < 8; ++k) {
             auto pic = std::make_shared<Picture>(badge(), QRectF(0, 0, 60 + 11.5 * k, 40 + 7.3 * k));
             pic->setPosition(17.3 + 70 * k, 110.6 + 131.1 * k);
             if (k % 3 == 2) pic->setRotation(11 * k);
             s.addChild(pic);
             auto bmp = std::make_shared<Bitmap>(photo(), k % 2 == 0);
             bmp->setPosition(600 - 67.7 * k, 80.25 + 127.3 * k);
             if (k % 4 == 1) bmp->setScaleX(1.7);
             if (k % 4 == 3) bmp->setRotation(-23);
             s.addChild(bmp);
         }
     },
     [](Stage& s, int frame) { s.children().back()->setX(100 + 3.3 * frame); }},
    {"a blurred page under a dimming cover and a pop-up of texts sliding over it",
     [](Stage& s) {
         auto p = page();
         p->setBlur(Blur{20, 20, 2});
         s.addChild(p);
         auto dim = rect({0, 0, 640, 1200}, 0x000000);
         dim->setAlpha(0.35);
         s.addChild(dim);
         auto popUp = holding({card({10, 0, 620, 900}, 0xeeeeee, 0x303030, 30)});
         for (int k = 0; k < 9; ++k) popUp->addChild(label(QStringLiteral("Sunny, %1 degrees").arg(60 + k), 40, 30 + 90 * k));
         popUp->addChild(outlines(500));
         popUp->setY(1000);
         s.addChild(popUp);
     },
     [](Stage& s, int frame) { s.children().back()->setY(1000 - 137.3 * frame); }},
    {"translucent, fading and tinted groups, and colours changed through layers",
     [](Stage& s) {
         s.addChild(page());
         auto fading = holding({card({30, 200.5, 580, 400}, 0x223344, 0xffffff), label(QStringLiteral("Fading"), 60, 260)});
         fading->setAlpha(0.6);
         s.addChild(fading);
         auto tinted = holding({outlines(700), label(QStringLiteral("Tinted"), 400, 720.5)});
         ColorTransform tint;
         tint.redMultiplier = tint.greenMultiplier = tint.blueMultiplier = 0;
         tint.redOffset = 200;
         tint.blueOffset = 40;
         tinted->setColorTransform(tint);
         s.addChild(tinted);
         auto changed = holding({card({100, 850, 400, 200}, 0x80a0c0, 0x204060), outlines(900)});
         ColorTransform half;
         half.redMultiplier = 0.5;
         half.greenOffset = 60;
         half.alphaOffset = -20;
         changed->setColorTransform(half);
         s.addChild(changed);
         auto text = label(QStringLiteral("A changed text"), 120.5, 1100.25);
         ColorTransform blue;
         blue.blueMultiplier = 0.2;
         blue.redOffset = 90;
         text->setColorTransform(blue);
         s.addChild(text);
     },
     [](Stage& s, int frame) { s.children()[1]->setAlpha(0.6 - 0.2 * frame); }},
    {"masks of rectangles on whole units and off them, turned, and of a round shape",
     [](Stage& s) {
         s.addChild(page());
         const auto masked = [&](std::shared_ptr<Shape> mask, quint32 colour) {
             auto cover = holding({rect({0, 0, 640, 1200}, colour, 0.7), outlines(300), label(QStringLiteral("Under a mask"), 40, 320)});
             s.addChild(mask);
             cover->setMask(mask);
             s.addChild(cover);
         };
         masked(rect({0, 100, 640, 300}, 0), 0x336699);
         masked(rect({13.3, 507.7, 601.1, 200.45}, 0), 0x669933);
         auto turned = rect({100, 750, 400, 200}, 0);
         turned->setRotation(7);
         masked(turned, 0x993366);
         auto round = std::make_shared<Shape>();
         round->graphics().beginFill(0);
         round->graphics().drawCircle(320, 1050, 140.5);
         round->graphics().endFill();
         masked(round, 0x996633);
     }},
    {"turned texts drawn by the walk's painter between kept parts",
     [](Stage& s) {
         s.addChild(page());
         for (int k = 0; k < 4; ++k) {
             s.addChild(card({40, 300.5 + 200 * k, 560, 90}, 0x20a0e0, 0x000000));
             auto turned = label(QStringLiteral("Turned %1").arg(k), 100, 320 + 200 * k);
             turned->setRotation(5 + 10 * k);
             s.addChild(turned);
             s.addChild(rect({200.5, 350.0 + 200 * k, 200, 40.3}, 0xe0a020, 0.6)); // over the text
         }
         auto turnedPage = holding({card({0, 0, 300, 200}, 0xffffff, 0x101010), label(QStringLiteral("A turned card"), 20, 20)});
         turnedPage->setPosition(200, 400);
         turnedPage->setRotation(-12);
         s.addChild(turnedPage);
     },
     [](Stage& s, int frame) { s.children().back()->setRotation(-12 + 4.5 * frame); }},
};

using host::paint;
using host::Painter;

class RenderWalkBands : public ::testing::TestWithParam<WalkCase> {};

// At a phone's screens with the renderer's own thresholds, and at an odd window's (its bands'
// edges between any two rows) and a wide window's with every walk kept.
TEST_P(RenderWalkBands, GiveThePixelsOfOnePainter) {
    const WalkCase& c = GetParam();
    const struct {
        QSize screen;
        std::optional<qint64> minWalkPixels;
    } sizes[] = {{{1280, 2272}, std::nullopt}, {{640, 1136}, std::nullopt}, {{333, 601}, 1}, {{1000, 960}, 1}};
    for (const auto& [screen, minWalk] : sizes) {
        for (const Painter how : {Painter::Plain, Painter::TwiceTheDensity, Painter::CallersClip}) {
            SCOPED_TRACE(host::traceOf(screen, how));
            Stage stage;
            c.build(stage);
            stage.setScreenSize(screen);
            Renderer one, banded;
            one.setBands(1, 0);
            banded.setBands(5, qint64(1) << 40, minWalk); // no single pass banded: only the walks
            one.setStaleLayers(QColor(255, 0, 255));
            banded.setStaleLayers(QColor(255, 0, 255));
            for (int frame = 0; frame < 3; ++frame) {
                if (frame > 0) c.step(stage, frame);
                const QImage want = paint(one, stage, how);
                const QImage got = paint(banded, stage, how);
                const Renderer::Stats& a = one.lastStats();
                const Renderer::Stats& b = banded.lastStats();
                EXPECT_EQ(a.walksBanded, 0);
                if (how != Painter::CallersClip) {
                    EXPECT_GT(b.walksBanded, 0) << "frame " << frame;
                }
                // The walk ran once: what it made and left out is the one painter's.
                EXPECT_EQ(b.textsRasterised, a.textsRasterised);
                EXPECT_EQ(b.textsDrawnDirect, a.textsDrawnDirect);
                EXPECT_EQ(b.picturesRasterised, a.picturesRasterised);
                EXPECT_EQ(b.partsHidden, a.partsHidden);
                EXPECT_EQ(b.layers, a.layers);
                EXPECT_EQ(parts::differingPixels(want, got), 0) << "pixels differ, frame " << frame;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, RenderWalkBands, ::testing::ValuesIn(kCases), cases::ByLabel());

} // namespace
