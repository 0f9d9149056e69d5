// Large pixel passes (fills, the compositions of blurred and translucent layers, a layer's
// clearing) run in bands of rows on several threads: each band's painter must compute every
// pixel as the one painter does, over odd sizes, fractional places, clips and kept blurs.
#include "stage/Renderer.h"
#include "stage/Stage.h"
#include "tests/common/Cases.h"
#include "tests/stage/HostScreen.h"
#include "tests/stage/Parts.h"

#include <gtest/gtest.h>


using namespace stage;

namespace {

using parts::card;
using parts::holding;
using parts::label;
using parts::rect;

// A page of grounds, bands, rounded cards and texts, some on fractions of units.
std::shared_ptr<Container> page() {
    auto p = holding({rect({0, 0, 640, 1200}, 0xf2f3f7), rect({0, 0, 640, 100.3}, 0x0b2a6f)});
    for (int k = 0; k < 7; ++k) {
        p->addChild(card({20.5, 130.25 + k * 140, 600, 120}, k % 2 ? 0xffffff : 0xe8eef5, 0x8090a0));
        p->addChild(label(QStringLiteral("Row %1").arg(k), 60, 160 + k * 140));
    }
    p->addChild(rect({-30.4, 900.6, 700, 3.3}, 0xc02020, 0.7)); // a translucent bar past both sides
    return p;
}

using BandCase = host::Scene;

const BandCase kCases[] = {
    {"a blurred page, a dimming cover and a pop-up sliding over it",
     [](Stage& s) {
         auto p = page();
         p->setBlur(Blur{20, 20, 2});
         s.addChild(p);
         auto dim = rect({0, 0, 640, 1200}, 0x000000);
         dim->setAlpha(0.35);
         s.addChild(dim);
         auto popUp = holding({rect({0, 0, 640, 1200}, 0xeeeeee)});
         popUp->setName(QStringLiteral("popUp"));
         popUp->setY(1000);
         s.addChild(popUp);
     },
     [](Stage& s, int frame) { s.children().back()->setY(1000 - 137.3 * frame); }},
    {"a blurred page reaching past the screen, kept",
     [](Stage& s) {
         auto p = page();
         p->addChild(rect({-680.5, 0, 640, 1200}, 0x20406a));
         p->addChild(rect({660.25, -300, 640, 1600}, 0x6a2040));
         p->setPosition(3.3, -7.7);
         p->setBlur(Blur{16, 24, 3});
         s.addChild(p);
     }},
    {"a translucent blurred page",
     [](Stage& s) {
         auto p = holding({rect({10.5, 20.5, 300, 500}, 0x2050c0, 0.5), rect({200, 400.2, 420, 700}, 0xc05020)});
         p->setBlur(Blur{30, 30, 2});
         p->setAlpha(0.8);
         s.addChild(p);
     }},
    {"grounds of translucent colours on fractions of pixels",
     [](Stage& s) {
         s.addChild(page());
         s.addChild(rect({-0.35, 100.6, 640.5, 700.45}, 0x336699, 0.4));
         auto cover = rect({7.77, 300.1, 600.3, 800}, 0x993366);
         cover->setAlpha(0.55);
         s.addChild(cover);
     }},
    {"a translucent group of parts",
     [](Stage& s) {
         s.addChild(page());
         auto g = holding({rect({0, 0, 640, 1200}, 0x000000), rect({30.5, 40.5, 500, 600}, 0xffffff)});
         g->setAlpha(0.6);
         s.addChild(g);
     },
     [](Stage& s, int frame) { s.children().back()->setAlpha(0.6 - 0.1 * frame); }},
    {"a ground of a translucent colour left open in pieces",
     [](Stage& s) {
         s.addChild(rect({0, 0, 640, 1200}, 0x102030, 0.8));
         s.addChild(rect({0, 200.5, 640, 300}, 0xffffff));
         s.addChild(rect({100, 700, 440, 200.25}, 0xffffff));
     }},
    {"covers clipped by masks of rectangles, on whole units and off them",
     [](Stage& s) {
         s.addChild(page());
         auto whole = rect({0, 100, 640, 400}, 0);
         auto odd = rect({13.3, 607.7, 601.1, 400.45}, 0);
         auto a = holding({rect({0, 0, 640, 1200}, 0x336699)});
         auto b = holding({rect({0, 0, 640, 1200}, 0x669933)});
         s.addChild(whole);
         s.addChild(odd);
         a->setMask(whole);
         b->setMask(odd);
         s.addChild(a);
         s.addChild(b);
     }},
    {"a cover clipped by a turned mask",
     [](Stage& s) {
         s.addChild(page());
         auto mask = rect({100, 100, 400, 700}, 0);
         mask->setRotation(7);
         auto cover = holding({rect({0, 0, 640, 1200}, 0x336699), rect({20, 20, 600, 1100}, 0x993366, 0.5)});
         s.addChild(mask);
         cover->setMask(mask);
         s.addChild(cover);
     }},
};

using host::paint;
using host::Painter;

class RenderBands : public ::testing::TestWithParam<BandCase> {};

// On a phone, a high-density phone, a window of an odd size (its scale and places fractional,
// its height divided into bands unevenly) and one wider than the page.
TEST_P(RenderBands, GiveThePixelsOfOnePainter) {
    const BandCase& c = GetParam();
    for (const QSize screen : {QSize(640, 1136), QSize(1280, 2272), QSize(333, 601), QSize(1000, 960)}) {
        int plainBanded[3] = {};
        for (const Painter how : {Painter::Plain, Painter::TwiceTheDensity, Painter::CallersClip}) {
            SCOPED_TRACE(host::traceOf(screen, how));
            Stage stage;
            c.build(stage);
            stage.setScreenSize(screen);
            Renderer one, banded;
            one.setBands(1, 0);
            banded.setBands(5, 1); // every pass of 64 rows or more
            // What a layer held before it was cleared must show nowhere, in bands or not.
            one.setStaleLayers(QColor(255, 0, 255));
            banded.setStaleLayers(QColor(255, 0, 255));
            for (int frame = 0; frame < 3; ++frame) {
                if (frame > 0) c.step(stage, frame);
                const QImage want = paint(one, stage, how);
                const QImage got = paint(banded, stage, how);
                EXPECT_EQ(one.lastStats().passesBanded, 0);
                const int bandedNow = banded.lastStats().passesBanded;
                if (how == Painter::Plain) {
                    plainBanded[frame] = bandedNow;
                    if (frame == 0) {
                        EXPECT_GT(bandedNow, 0);
                    }
                } else if (how == Painter::CallersClip && plainBanded[frame] > 0) {
                    // (only the layers' own passes: their painters are the renderer's)
                    EXPECT_LT(bandedNow, plainBanded[frame]) << "the screen's passes under a clip the renderer did not set";
                }
                EXPECT_EQ(parts::differingPixels(want, got), 0) << "pixels differ, frame " << frame;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, RenderBands, ::testing::ValuesIn(kCases), cases::ByLabel());

} // namespace
