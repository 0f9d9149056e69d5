// A blurred page composed at full opacity paints every pixel of its opaque interior with alpha
// 255 (scaled down by area averaging, the box passes, scaled back up), so what lies under that
// interior (the screen's backdrop, parts drawn before the page) is left out. Only a band around
// the page's opaque grounds, as wide as the blur and its scaling can carry transparency in, is
// drawn under it. Each frame must give the pixels of a renderer that draws every part.
#include "stage/Renderer.h"
#include "stage/Stage.h"
#include "tests/common/Cases.h"
#include "tests/stage/Parts.h"

#include <gtest/gtest.h>

#include <functional>

using namespace stage;

namespace {

using parts::card;
using parts::holding;
using parts::label;
using parts::rect;

// A page: a ground, a bar, cards and texts. The ground is left out where `hole` is not empty.
std::shared_ptr<Container> page(QRectF ground, QRectF hole = {}) {
    auto p = std::make_shared<Container>();
    if (hole.isEmpty()) {
        p->addChild(rect(ground, 0xf2f3f7));
    } else { // the ground in four pieces round the hole
        p->addChild(rect({ground.left(), ground.top(), ground.width(), hole.top() - ground.top()}, 0xf2f3f7));
        p->addChild(rect({ground.left(), hole.bottom(), ground.width(), ground.bottom() - hole.bottom()}, 0xf2f3f7));
        p->addChild(rect({ground.left(), hole.top(), hole.left() - ground.left(), hole.height()}, 0xf2f3f7));
        p->addChild(rect({hole.right(), hole.top(), ground.right() - hole.right(), hole.height()}, 0xf2f3f7));
    }
    p->addChild(rect({ground.left(), ground.top(), ground.width(), 100.3}, 0x0b2a6f));
    for (int k = 0; k < 4; ++k) {
        p->addChild(card({ground.left() + 20.5, ground.top() + 130.25 + k * 160, ground.width() - 40, 120},
                         k % 2 ? 0xffffff : 0xe8eef5, 0x8090a0));
        p->addChild(label(QStringLiteral("Row %1").arg(k), ground.left() + 60, ground.top() + 160 + k * 160));
    }
    return p;
}

struct BlurCoverCase {
    const char* label;
    std::function<std::shared_ptr<Container>()> build; // the blurred page, without its blur
    Blur blur;
    bool tinted = false;
    bool covers = true; // whether the small part under the page's middle is left out
    friend void PrintTo(const BlurCoverCase& c, std::ostream* os) { *os << c.label; }
};

const BlurCoverCase kCases[] = {
    {"a page over the screen, a narrow single box", [] { return page({0, 0, 640, 1200}); }, Blur{6, 6, 1}},
    {"a page over the screen, a wide blur of two passes", [] { return page({0, 0, 640, 1200}); }, Blur{20, 20, 2}},
    {"a page over the screen, a very wide blur of three passes", [] { return page({0, 0, 640, 1200}); },
     Blur{60, 40, 3}},
    {"a page over the screen, blurred across only", [] { return page({0, 0, 640, 1200}); }, Blur{30, 0, 2}},
    {"a page with a hole in its ground", [] { return page({0, 0, 640, 1200}, {80, 150, 300, 260}); },
     Blur{20, 20, 2}},
    {"a page smaller than the screen, on fractions of units",
     [] { return page({37.3, 151.6, 541.5, 760.2}); }, Blur{24, 16, 2}},
    {"a page blurred past the screen's edge",
     [] {
         auto p = page({-200.5, -150.25, 1040, 1500});
         p->setPosition(3.3, -7.7);
         return p;
     },
     Blur{40, 40, 3}},
    {"a tinted blurred page", [] { return page({0, 0, 640, 1200}); }, Blur{20, 20, 2}, true},
    {"a translucent blurred page",
     [] {
         auto p = page({0, 0, 640, 1200});
         p->setAlpha(0.9);
         return p;
     },
     Blur{20, 20, 2}, false, false},
    {"a page of a translucent ground",
     [] { return holding({rect({0, 0, 640, 1200}, 0xf2f3f7, 0.95), label(QStringLiteral("Text"), 60, 160)}); },
     Blur{20, 20, 2}, false, false},
};

class RenderBlurCover : public ::testing::TestWithParam<BlurCoverCase> {};

// On a phone, a high-density phone, a window of an odd size and one wider than the page; the
// backdrop a colour the page never holds, so that any of it seeping through shows.
TEST_P(RenderBlurCover, LeavesOutWhatItsOpaqueInteriorHides) {
    const BlurCoverCase& c = GetParam();
    for (const QSize screen : {QSize(640, 1136), QSize(1280, 2272), QSize(333, 601), QSize(1000, 960)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height()).toStdString());
        Stage stage;
        stage.addChild(rect({-400, -300, 1440, 2400}, 0x00dc00)); // the backdrop, filled where it shows
        stage.addChild(rect({290, 590, 40, 40}, 0xff00ff));       // under the page's middle
        auto p = c.build();
        p->setBlur(c.blur);
        if (c.tinted) {
            p->setColorTransform(ColorTransform::fromColor(0x336699));
        }
        stage.addChild(p);
        stage.setScreenSize(screen);
        Renderer plain, culled;
        plain.setCulling(false);
        plain.setStaleLayers(QColor(255, 0, 255));
        culled.setStaleLayers(QColor(255, 0, 255));
        p->setVisible(false);
        culled.renderStage(stage);
        const int hiddenWithout = culled.lastStats().partsHidden; // (the backdrop hides the column's ground)
        p->setVisible(true);
        // Twice: the second frame draws the kept blur.
        for (int frame = 0; frame < 2; ++frame) {
            const QImage want = plain.renderStage(stage, QColor(0, 220, 0));
            const QImage got = culled.renderStage(stage, QColor(0, 220, 0));
            EXPECT_EQ(culled.lastStats().partsHidden > hiddenWithout, c.covers)
                << culled.lastStats().partsHidden << " parts left out, " << hiddenWithout << " without the page";
            EXPECT_EQ(parts::differingPixels(want, got), 0) << "pixels differ, frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blurs, RenderBlurCover, ::testing::ValuesIn(kCases), cases::ByLabel());

} // namespace
