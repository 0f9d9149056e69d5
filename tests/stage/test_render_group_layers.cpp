// A translucent group's layer is kept between frames and redrawn only where its parts changed:
// every frame must be the very pixels a fresh renderer draws of the same tree.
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

using parts::rect;

// A loading overlay as the pages show one: a dimming over the whole screen, an invisible hit
// area with a hole, a wheel of dots whose bright dot goes round and a line of text, fading in
// over a page of grounds.
struct Scene {
    // The tree is stage, tint, overlay, then shade, hit, wheel and text from back to front. These
    // members share ownership of the parts, so a step can take one out of its parent and put it
    // elsewhere without losing it.
    Stage stage;
    std::shared_ptr<Container> tint = std::make_shared<Container>();
    std::shared_ptr<Container> overlay = std::make_shared<Container>();
    std::shared_ptr<Shape> shade = rect({-40, 0, 720, 1200}, 0x000000, 0.7);
    std::shared_ptr<Shape> hit = std::make_shared<Shape>();
    std::shared_ptr<Container> wheel = std::make_shared<Container>();
    std::shared_ptr<TextField> text = std::make_shared<TextField>();

    Scene() {
        stage.setScreenSize({640, 1136});
        stage.addChild(rect({0, 0, 640, 1136}, 0xf2f3f7));
        stage.addChild(rect({0, 0, 640, 100.3}, 0x0b2a6f));
        stage.addChild(rect({40.5, 300.25, 560, 200}, 0xdd3344));
        hit->graphics().beginFill(0x000000, 0);
        hit->graphics().drawRect(-40, 0, 720, 1200);
        hit->graphics().drawRect(500, 20, 100, 60);
        hit->graphics().endFill();
        TextFormat fmt;
        fmt.size = 28;
        fmt.color = 0xffffff;
        text->setFormat(fmt);
        text->setBox(260, 40);
        text->setText(QStringLiteral("Loading"));
        text->setPosition(190, 620);
        // Fills the wheel with its dots: the container starts empty and nothing else in the
        // constructor adds any.
        turnWheel(0);
        wheel->setPosition(305.3, 465.7);
        overlay->addChild(shade);
        overlay->addChild(hit);
        overlay->addChild(wheel);
        overlay->addChild(text);
        // Equals the first case's formula at k = 0, so that fade runs on smoothly: 0.008, 0.032,
        // 0.072, 0.128, 0.2. Steps that set no alpha on the overlay draw at this value.
        overlay->setAlpha(0.008);
        tint->addChild(overlay);
        stage.addChild(tint);
    }
    // The wheel's next frame: new dots, as a clip's frame builds its parts anew.
    void turnWheel(int bright) {
        while (wheel->numChildren() > 0) wheel->removeChildAt(0);
        // Eight dots, 45 degrees apart, on a circle of radius 11 round (15, 15). As y grows
        // downwards, the minus before the cosine puts dot 0 at the top, (15, 4), and the order
        // runs clockwise: dot 2 lies at (26, 15).
        for (int k = 0; k < 8; ++k) {
            auto dot = std::make_shared<Shape>();
            // The remainder lets a caller count on past 7: 9 lights dot 1.
            dot->graphics().beginFill(0xffffff, k == bright % 8 ? 1 : 0.3);
            dot->graphics().drawCircle(15 + 11 * std::sin(k * M_PI / 4), 15 - 11 * std::cos(k * M_PI / 4), 3.2);
            dot->graphics().endFill();
            wheel->addChild(dot);
        }
    }
};

struct GroupCase {
    const char* label;
    // Gets 1 to 4 in turn, on one scene that is never reset, so what a step does at 1 or 2 still
    // stands in later frames.
    std::function<void(Scene&, int frame)> step; // the change before each frame after the first
    friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.label; }
};

const GroupCase kCases[] = {
    {"the group fading in", [](Scene& s, int k) { s.overlay->setAlpha(0.008 * (k + 1) * (k + 1)); }},
    {"a wheel spinning as the group fades",
     [](Scene& s, int k) {
         s.turnWheel(k);
         s.overlay->setAlpha(0.05 * k);
     }},
    {"a part moving",
     [](Scene& s, int k) {
         s.wheel->setX(305.3 + 7.37 * k);
         s.overlay->setAlpha(0.3);
     }},
    {"a part's text changing", [](Scene& s, int k) { s.text->setText(QStringLiteral("Loading %1").arg(k)); }},
    {"a part added",
     [](Scene& s, int k) {
         // Frame 1 changes nothing, frame 2 adds the part, and frames 3 and 4 draw the longer list
         // again unchanged.
         if (k == 2) s.overlay->addChild(rect({100.5, 800, 200, 100}, 0x33dd44));
     }},
    {"a part added under the others",
     [](Scene& s, int k) {
         // Index 0 puts it beneath the dimming, so the parts above have to be drawn over it again.
         if (k == 2) s.overlay->addChildAt(rect({100.5, 400, 200, 300}, 0x33dd44), 0);
     }},
    {"a part removed",
     [](Scene& s, int k) {
         if (k == 2) s.overlay->removeChild(s.wheel.get());
     }},
    {"parts reordered", [](Scene& s, int k) { s.overlay->setChildIndex(s.shade.get(), k % 2 ? 3 : 0); }},
    {"a part hidden and shown", [](Scene& s, int k) { s.text->setVisible(k % 2 == 0); }},
    {"a part's own alpha changing", [](Scene& s, int k) { s.shade->setAlpha(1.0 - 0.15 * k); }},
    {"the dimming shrinking and growing",
     [](Scene& s, int k) {
         s.shade->graphics().clear();
         s.shade->graphics().beginFill(0x000000, 0.7);
         // Left, top, width and height go 20, 10.5, 580, 1000, then 40, 21, 560, 900, then 0,
         // 31.5, 600, 1100. The shrinking steps uncover places the kept layer had painted, which
         // must come out empty.
         s.shade->graphics().drawRect(20 * (k % 3), 10.5 * k, 600 - 20 * (k % 3), 1100 - 100 * (k % 3));
         s.shade->graphics().endFill();
         s.overlay->setAlpha(0.2 + 0.1 * k);
     }},
    {"the group moving",
     [](Scene& s, int k) {
         s.overlay->setY(3.5 * k);
         s.overlay->setAlpha(0.4);
     }},
    {"the group opaque for a frame", [](Scene& s, int k) { s.overlay->setAlpha(k == 2 ? 1 : 0.25); }},
    {"the group hidden for a frame",
     [](Scene& s, int k) {
         s.overlay->setVisible(k != 2);
         // The wheel turns in the hidden frame too, so frame 3 must not bring back the dots of
         // frame 1.
         s.turnWheel(k);
     }},
    {"a tint carried into the group",
     [](Scene& s, int k) {
         // The transform sits on the overlay's parent: the colours inside the group change though
         // none of its own parts do.
         s.tint->setColorTransform(k % 2 ? ColorTransform::fromColor(0x2244aa) : ColorTransform{});
         s.overlay->setAlpha(0.5);
     }},
    {"a translucent group inside the group",
     [](Scene& s, int k) {
         if (k == 1) {
             s.overlay->removeChild(s.wheel.get());
             auto inner = std::make_shared<Container>();
             inner->addChild(s.wheel);
             inner->addChild(rect({0, 40, 60, 20}, 0x44aaff));
             inner->setPosition(10, 20);
             s.overlay->addChild(inner);
         }
         // From the first step on, the wheel's parent is the inner group, not the overlay. Its
         // alpha runs from 0.2 to 0.8, so it stays translucent in each frame.
         s.wheel->parent()->setAlpha(0.2 * k);
         s.turnWheel(k);
         s.overlay->setAlpha(0.6);
     }},
    {"a part clipped by a mask that moves",
     [](Scene& s, int k) {
         if (k == 1) {
             auto mask = rect({0, 0, 320, 600}, 0);
             s.stage.addChild(mask);
             s.shade->setMask(mask);
         }
         // The mask is a child of the stage, not of the overlay, so a move outside the group
         // changes what shows inside it.
         s.shade->mask()->setX(13.25 * k);
     }},
    {"the screen resized",
     [](Scene& s, int k) {
         // Twice the width and height of the first screen, so a layer kept at the old size no
         // longer fits.
         if (k == 2) s.stage.setScreenSize({1280, 2272});
         s.overlay->setAlpha(0.1 * k);
     }},
};

class RenderGroupLayers : public ::testing::TestWithParam<GroupCase> {};

TEST_P(RenderGroupLayers, GiveTheFramesOfAFreshRenderer) {
    Scene scene;
    Renderer kept;
    kept.setStaleLayers(QColor(255, 0, 255)); // what a redraw leaves uncleared shows
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        if (k > 0) GetParam().step(scene, k);
        // Made anew for each frame, so it can hold nothing from an earlier one, while the other
        // renderer lives through all five.
        Renderer fresh;
        const QImage want = fresh.renderStage(scene.stage);
        const QImage got = kept.renderStage(scene.stage);
        // Stops here on a wrong size, before the pixels are compared; that comparison allows no
        // tolerance.
        ASSERT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, RenderGroupLayers, ::testing::ValuesIn(kCases), cases::ByLabel());

// The overlay's dimming covers the whole screen: fading it draws it once, and the spinning wheel
// is redrawn only where it turns.
TEST(RenderGroupLayersKept, AFadingOverlayIsDrawnOnce) {
    Scene scene;
    Renderer r;
    r.renderStage(scene.stage);
    EXPECT_EQ(0, r.lastStats().groupsReused);
    scene.overlay->setAlpha(0.1);
    r.renderStage(scene.stage);
    // Only the group's alpha changed, so its layer serves again as it is.
    EXPECT_EQ(1, r.lastStats().groupsReused);
    scene.turnWheel(1);
    scene.overlay->setAlpha(0.2);
    r.renderStage(scene.stage);
    // Back to 0 after the 1 above: the counts are those of the last frame, not a running total.
    // New dots rule out plain reuse, yet the layer is only redrawn in part.
    EXPECT_EQ(0, r.lastStats().groupsReused);
    EXPECT_EQ(1, r.lastStats().groupsRedrawnInPart);
}

} // namespace
