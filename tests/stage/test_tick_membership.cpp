// Which clips a frame tick advances when an earlier clip's step changes the tree: those still on
// the stage when their turn comes, wherever they are by then; none taken off it, none added.
#include "stage/Clip.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "tests/common/Cases.h"

#include <gtest/gtest.h>

#include <functional>

using namespace stage;

namespace {

// The stage holds, in tick order: "first" (whose frame 2 runs the case's change), "box" (a
// container holding "inner"), then "last". Each clip of two frames logs entering frame 2.
struct Tree {
    Runtime rt;
    QStringList log;
    std::shared_ptr<Clip> first = clip("first"), inner = clip("inner"), last = clip("last");
    std::shared_ptr<Container> box = std::make_shared<Container>();
    std::shared_ptr<Container> away = std::make_shared<Container>(); // off the stage

    std::shared_ptr<Clip> clip(const char* name) {
        auto c = std::make_shared<Clip>();
        c->setName(name);
        c->setTotalFrames(2);
        c->setFrameScript(2, [this, name] { log << name; });
        c->enterFirstFrame();
        return c;
    }
    Tree() {
        box->setName("box");
        rt.stage().addChild(first);
        box->addChild(inner);
        rt.stage().addChild(box);
        rt.stage().addChild(last);
    }
};

struct Change {
    const char* label;
    std::function<void(Tree&)> change; // run by "first" entering frame 2
    QStringList advanced;              // the clips that entered frame 2 in that tick
    friend void PrintTo(const Change& c, std::ostream* os) { *os << c.label; }
};

class TickMembership : public ::testing::TestWithParam<Change> {};

TEST_P(TickMembership, AdvancesTheClipsOnTheStageWhenTheirTurnComes) {
    Tree t;
    const Change& c = GetParam();
    t.first->setFrameScript(2, [&t, &c] {
        t.log << "first";
        c.change(t);
    });
    t.rt.advanceFrames(1);
    EXPECT_EQ(t.log, c.advanced);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TickMembership,
    ::testing::Values(
        Change{"nothing changes", [](Tree&) {}, {"first", "inner", "last"}},
        Change{"a later clip removed", [](Tree& t) { t.rt.stage().removeChild(t.last.get()); }, {"first", "inner"}},
        Change{"a later clip's container removed", [](Tree& t) { t.rt.stage().removeChild(t.box.get()); },
               {"first", "last"}},
        Change{"a later clip moved off the stage", [](Tree& t) { t.away->addChild(t.inner); }, {"first", "last"}},
        Change{"a later clip moved elsewhere on the stage", [](Tree& t) { t.rt.stage().addChildAt(t.inner, 0); },
               {"first", "inner", "last"}},
        Change{"a later clip removed and put back",
               [](Tree& t) {
                   t.rt.stage().removeChild(t.last.get());
                   t.box->addChild(t.last);
               },
               {"first", "inner", "last"}},
        Change{"a clip added waits for the next tick",
               [](Tree& t) {
                   auto added = t.clip("added");
                   t.rt.stage().addChild(added);
               },
               {"first", "inner", "last"}},
        Change{"an unrelated part removed", [](Tree& t) { t.box->addChild(std::make_shared<Container>()); t.box->removeChildAt(1); },
               {"first", "inner", "last"}}),
    cases::ByLabel());

// A tree whose root is no stage is not on one, whatever its root's kind.
TEST(TickMembership, ATreeOffTheStageIsNotAdvanced) {
    Runtime rt;
    QStringList log;
    auto root = std::make_shared<Clip>();
    auto c = std::make_shared<Clip>();
    c->setTotalFrames(2);
    c->setFrameScript(2, [&] { log << "advanced"; });
    c->enterFirstFrame();
    root->addChild(c);
    EXPECT_FALSE(c->onStage());
    rt.advanceFrames(1);
    EXPECT_TRUE(log.isEmpty());
    rt.stage().addChild(root);
    EXPECT_EQ(c->stage(), &rt.stage());
    rt.advanceFrames(1);
    EXPECT_EQ(log, QStringList({"advanced"}));
}

} // namespace
