// Parts under opaque rectangles drawn after them are left out of a frame, large grounds are
// filled only where they still show, and a layer is cleared only where nothing opaque paints it:
// the frames must be the very pixels of drawing every part.
#include "stage/Container.h"
#include "stage/Renderer.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/TextField.h"
#include "tests/common/Cases.h"
#include "tests/stage/Parts.h"

#include <gtest/gtest.h>

#include <functional>

using namespace stage;

namespace {

std::shared_ptr<Shape> ground(QRectF r, quint32 rgb, double alpha = 1) { return parts::rect(r, rgb, alpha); }

using parts::card;

using parts::label;

std::shared_ptr<Container> group(std::initializer_list<DisplayObjectPtr> children) { return parts::holding(children); }

// A page as the app's are made: a ground, a header band, a list on its own ground (rows of
// cards with two units between them), under the whole-screen backdrop of the root.
std::shared_ptr<Container> page(double listTop) {
    auto rows = group({});
    for (int k = 0; k < 8; ++k) {
        auto row = group({ground({0, 0, 720, 200}, 0xffffff), card({40, 20, 560, 160}, 0xf0f4f8, 0x8090a0),
                          label(QStringLiteral("Row %1").arg(k), 200, 40)});
        row->setPosition(-40, listTop + k * 202);
        rows->addChild(row);
    }
    return group({ground({0, 0, 640, 2400}, 0xf2f3f7), ground({0, 0, 640, 100.3}, 0x0b2a6f),
                  label(QStringLiteral("Header"), 170, 30), ground({-40, listTop, 720, 936.4}, 0xdde3ea), rows});
}

// A month calendar: its ground, the grid's ground (showing as the lines between the cells) and
// 42 day cells of 88 x 78 with their own grounds and a mark, 90 x 80 apart.
std::shared_ptr<Container> calendar() {
    auto cells = group({});
    for (int k = 0; k < 42; ++k) {
        auto mark = std::make_shared<TextField>();
        mark->setBox(40, 20);
        mark->setText(QStringLiteral("%1").arg(k));
        mark->setPosition(24, 30);
        auto cell = group({ground({0, 0, 88, 78}, 0xf7f8fa), mark});
        cell->setPosition(5.0 + 90 * (k % 7), 82.0 + 80 * (k / 7));
        cells->addChild(cell);
    }
    return group({ground({0, 0, 640, 606}, 0xffffff), ground({3, 80, 634, 484}, 0xcdd4dd), cells});
}

// Day squares over the calendar's cells, each with its day's number; some cells keep their own
// ground.
std::shared_ptr<Container> daySquares() {
    auto squares = group({});
    for (int k = 0; k < 42; ++k) {
        if (k % 9 == 4) continue;
        auto day = group({ground({0, 0, 88, 78}, k % 3 ? 0x15305a : 0xeef2f7), label(QString::number(k + 1), 4, 2)});
        day->setPosition(5.0 + 90 * (k % 7), 82.0 + 80 * (k / 7));
        squares->addChild(day);
    }
    return squares;
}

struct CoverCase {
    const char* label;
    std::function<void(Stage&)> build;
    bool hides; // whether the part added last leaves out more of what lies under it
    friend void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.label; }
};

const CoverCase kCases[] = {
    {"grounds under a page's ground",
     [](Stage& s) {
         s.addChild(ground({0, 0, 640, 2400}, 0xffffff));
         s.addChild(page(100.3));
     },
     true},
    {"a list scrolled to an odd place", [](Stage& s) { s.addChild(page(-77.65)); }, true},
    {"day squares over a calendar's cells",
     [](Stage& s) {
         s.addChild(calendar());
         s.addChild(daySquares());
     },
     true},
    {"day squares over a calendar at an odd place",
     [](Stage& s) {
         auto month = calendar();
         month->setPosition(-0.35, 100.6);
         s.addChild(month);
         auto squares = daySquares();
         squares->setPosition(-0.35, 100.6);
         s.addChild(squares);
     },
     true},
    {"a pop-up over a blurred page",
     [](Stage& s) {
         auto p = page(100.3);
         p->setBlur(Blur{20, 20, 2});
         s.addChild(p);
         s.addChild(group({ground({0, 0, 640, 2400}, 0xeeeeee), label(QStringLiteral("Pop-up"), 40, 300)}));
     },
     true},
    {"a pop-up sliding in",
     [](Stage& s) {
         auto p = page(100.3);
         p->setBlur(Blur{20, 20, 2});
         s.addChild(p);
         auto popUp = group({ground({0, 0, 640, 2400}, 0xeeeeee), label(QStringLiteral("Pop-up"), 40, 300)});
         popUp->setY(611.37);
         s.addChild(popUp);
     },
     false},
    {"a blurred page reaching past the screen all round",
     [](Stage& s) {
         auto p = page(100.3);
         // months beside the page, as a strip holds them, and one reaching above it
         p->addChild(ground({-680.5, 0, 640, 2400}, 0x20406a));
         p->addChild(ground({660.25, -300, 640, 2400}, 0x6a2040));
         p->setBlur(Blur{20, 20, 2});
         s.addChild(p);
         s.addChild(label(QStringLiteral("Over"), 40, 300));
     },
     false},
    {"a blurred page short of the screen's left edge",
     [](Stage& s) {
         auto p = page(100.3);
         // (its ground covers the rest of the screen; its rows reach further left than it)
         p->setPosition(150.5, -20.25);
         p->setBlur(Blur{20, 20, 2});
         s.addChild(p);
         s.addChild(label(QStringLiteral("Over"), 40, 300));
     },
     false},
    {"a rounded card over the screen",
     [](Stage& s) {
         s.addChild(page(100.3));
         s.addChild(card({-30.5, -30.5, 700.7, 2460}, 0xffffff, 0x8090a0, 90));
     },
     true},
    {"pill-shaped cards",
     [](Stage& s) {
         s.addChild(page(100.3));
         auto pills = group({});
         // (corners wider than half the card: no straight part left to cover anything whole)
         for (int k = 0; k < 4; ++k) pills->addChild(card({-20, 150.5 + k * 240, 680, 230}, 0x0b2a6f, 0xffffff, 900));
         s.addChild(pills);
     },
     false},
    {"a translucent cover",
     [](Stage& s) {
         s.addChild(page(100.3));
         auto cover = ground({0, 0, 640, 2400}, 0x000000);
         cover->setAlpha(0.5);
         s.addChild(cover);
     },
     false},
    {"a cover of a translucent colour",
     [](Stage& s) {
         s.addChild(page(100.3));
         s.addChild(ground({0, 0, 640, 2400}, 0x000000, 0.6));
     },
     false},
    {"a cover in a translucent group of parts",
     [](Stage& s) {
         s.addChild(page(100.3));
         auto g = group({ground({0, 0, 640, 2400}, 0x000000), label(QStringLiteral("Dim"), 40, 40)});
         g->setAlpha(0.7);
         s.addChild(g);
     },
     false},
    {"a slightly turned cover",
     [](Stage& s) {
         s.addChild(page(100.3));
         auto cover = ground({-100, -100, 900, 2600}, 0x336699);
         cover->setRotation(0.5);
         s.addChild(cover);
     },
     false},
    {"a cover clipped by a mask of two rectangles",
     [](Stage& s) {
         s.addChild(page(100.3));
         auto mask = std::make_shared<Shape>();
         mask->graphics().beginFill(0);
         mask->graphics().drawRect(0, 0, 640, 300);
         mask->graphics().drawRect(0, 500, 640, 300);
         mask->graphics().endFill();
         auto cover = group({ground({0, 0, 640, 2400}, 0x336699)});
         s.addChild(mask);
         cover->setMask(mask);
         s.addChild(cover);
     },
     false},
    {"a cover clipped by a rectangle at an odd place",
     [](Stage& s) {
         s.addChild(page(100.3));
         auto mask = ground({13.3, 207.7, 601.1, 400.45}, 0);
         auto cover = group({ground({0, 0, 640, 2400}, 0x336699)});
         s.addChild(mask);
         cover->setMask(mask);
         s.addChild(cover);
     },
     true},
    {"a tinted cover",
     [](Stage& s) {
         s.addChild(page(100.3));
         auto cover = group({ground({0, 0, 640, 2400}, 0x336699), label(QStringLiteral("Tinted"), 40, 40)});
         cover->setColorTransform(ColorTransform::fromColor(0xcc3300));
         s.addChild(cover);
     },
     true},
};

class RenderCulling : public ::testing::TestWithParam<CoverCase> {};

// Each case on a phone, a high-density phone, a window of an odd size (its scale and the
// places on it fractional) and a window wider than the page.
TEST_P(RenderCulling, GivesThePixelsOfDrawingEveryPart) {
    const CoverCase& c = GetParam();
    for (const QSize screen : {QSize(640, 1136), QSize(1280, 2272), QSize(333, 601), QSize(1000, 960)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height()).toStdString());
        Stage stage;
        c.build(stage);
        stage.setScreenSize(screen);
        Renderer plain;
        plain.setCulling(false);
        Renderer culled;
        // A layer is cleared only where its opaque parts leave it open: what it held before
        // must show nowhere.
        plain.setStaleLayers(QColor(255, 0, 255));
        culled.setStaleLayers(QColor(255, 0, 255));
        const auto& top = stage.children().back();
        top->setVisible(false);
        culled.renderStage(stage);
        const int hiddenWithout = culled.lastStats().partsHidden;
        top->setVisible(true);
        // Twice: the second frame draws a kept blur.
        for (int frame = 0; frame < 2; ++frame) {
            const QImage want = plain.renderStage(stage);
            const QImage got = culled.renderStage(stage);
            EXPECT_EQ(plain.lastStats().partsHidden, 0);
            EXPECT_EQ(culled.lastStats().partsHidden > hiddenWithout, c.hides)
                << culled.lastStats().partsHidden << " parts left out, " << hiddenWithout << " without it";
            EXPECT_EQ(parts::differingPixels(want, got), 0) << "pixels differ, frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Covers, RenderCulling, ::testing::ValuesIn(kCases), cases::ByLabel());

// A strip of months side by side, moved across the screen over several frames: a month out of
// view is passed by whole, and one whose only showing part is a line's edge, a blurred part's
// reach or a part moved in since the last frame must be drawn as before (the second month just
// beside the screen's right edge shows only what reaches left of its ground).
struct StripCase {
    const char* label;
    std::function<void(Container& strip, std::vector<std::shared_ptr<Container>>& months)> extra;
    friend void PrintTo(const StripCase& c, std::ostream* os) { *os << c.label; }
};

const StripCase kStripCases[] = {
    {"months alone", [](Container&, std::vector<std::shared_ptr<Container>>&) {}},
    {"a thick line reaching in from beside the screen",
     [](Container&, std::vector<std::shared_ptr<Container>>& months) {
         auto line = std::make_shared<Shape>();
         line->graphics().lineStyle(30, 0xc02020);
         line->graphics().moveTo(-2, 0);
         line->graphics().lineTo(-2, 600);
         months[1]->addChild(line);
     }},
    {"a blurred part reaching in",
     [](Container&, std::vector<std::shared_ptr<Container>>& months) {
         auto glow = ground({6, 100, 38, 300}, 0x2050c0);
         glow->setBlur(Blur{40, 40, 2});
         months[1]->addChild(glow);
     }},
    {"a text of another month moved into view",
     [](Container&, std::vector<std::shared_ptr<Container>>& months) {
         auto l = label(QStringLiteral("Moved"), 0, 640);
         l->setName(QStringLiteral("moved"));
         months[2]->addChild(l);
     }},
    {"a month under a translucent group",
     [](Container&, std::vector<std::shared_ptr<Container>>& months) { months[3]->setAlpha(0.6); }},
    {"a month clipped by a mask",
     [](Container& strip, std::vector<std::shared_ptr<Container>>& months) {
         auto mask = ground({0, 0, 640, 300}, 0);
         strip.addChild(mask);
         months[1]->setMask(mask);
     }},
};

class RenderCullingStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(RenderCullingStrip, GivesThePixelsOfDrawingEveryPartAsItMoves) {
    for (const QSize screen : {QSize(640, 1136), QSize(333, 601), QSize(1000, 960)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(screen.width()).arg(screen.height()).toStdString());
        Stage stage;
        stage.addChild(ground({0, 0, 640, 1136}, 0xe8ecf0));
        auto strip = group({});
        std::vector<std::shared_ptr<Container>> months;
        for (int m = 0; m < 7; ++m) {
            auto month = group({calendar(), daySquares()});
            month->setPosition(m * 660.0, 200.5);
            strip->addChild(month);
            months.push_back(month);
        }
        GetParam().extra(*strip, months);
        stage.addChild(strip);
        stage.setScreenSize(screen);
        Renderer plain;
        plain.setCulling(false);
        Renderer culled;
        // Each place drawn twice: the second frame stands on the kept plan.
        for (const double x : {0.0, -17.35, -5.0, -655.5, -1320.0, -2650.25, -1985.0, 10.5}) {
            strip->setX(x);
            // (kept in view while its month is not)
            if (const DisplayObjectPtr moved = months[2]->childByName(QStringLiteral("moved")))
                moved->setX(100 - x - 1320.0);
            for (int frame = 0; frame < 2; ++frame) {
                const QImage want = plain.renderStage(stage);
                const QImage got = culled.renderStage(stage);
                EXPECT_EQ(parts::differingPixels(want, got), 0) << "pixels differ at " << x << ", frame " << frame;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Strip, RenderCullingStrip, ::testing::ValuesIn(kStripCases), cases::ByLabel());

// A page under a pop-up that covers the screen costs no blur: the blurred layer is not made.
TEST(RenderCullingLayers, APageUnderAPopUpIsNotBlurred) {
    Stage stage;
    auto p = page(100.3);
    p->setBlur(Blur{20, 20, 2});
    stage.addChild(p);
    auto popUp = group({ground({0, 0, 640, 2400}, 0xeeeeee)});
    stage.addChild(popUp);
    stage.setScreenSize({640, 1136});
    Renderer r;
    r.renderStage(stage);
    EXPECT_EQ(r.lastStats().layers, 0);
    popUp->setY(400); // sliding away: the page shows again, blurred
    r.renderStage(stage);
    EXPECT_EQ(r.lastStats().layers, 1);
}

} // namespace
