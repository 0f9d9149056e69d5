// Clip timelines: frame entry, designed children, scripts, playing on ticks and jumps.
#include "stage/Clip.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace stage;

// GoogleTest finds printers through the argument's namespace. QString is in the global one, so
// this has to stay outside the unnamed namespace below, or failures would print the strings in a
// less readable form.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A clip of code that records its set-up, frame entries and scripts.
class Page : public Clip {
public:
    // The log is borrowed, not owned: it must outlive the clip, which writes to it on every frame
    // entry.
    explicit Page(QStringList* log) : log_(log) {}
    QStringList* log_;

protected:
    // Records the number of children to show that the first frame's parts are already in place
    // when set-up runs.
    void setUp() override { *log_ << QString("setUp sees %1").arg(numChildren()); }
    void onFrameEntered(int f) override { *log_ << QString("entered %1").arg(f); }
};

// Designed child `name` over frames first..last; each build is counted in `builds`.
DesignedChild part(const QString& name, int first, int last, QMap<QString, int>* builds) {
    // The lambda copies the name and the pointer, not the map, so the counts land in the caller's
    // map, which must live as long as the clip can build parts.
    return {first, last, name, [=] {
                (*builds)[name]++;
                // The container is returned unnamed. The tests still find it by name, so the clip
                // itself must name the part from its DesignedChild.
                return std::make_shared<Container>();
            }};
}

// Names in stacking order, lowest first, so comparisons check layering as well as presence.
QStringList names(const Container& c) {
    QStringList out;
    for (const auto& k : c.children()) out << k->name();
    return out;
}

} // namespace

TEST(Clip, FirstFrameBuildsThenSetsUpThenRunsItsScriptOnce) {
    Runtime rt;
    QStringList log;
    QMap<QString, int> builds;
    auto c = std::make_shared<Page>(&log);
    c->setTotalFrames(3);
    c->addDesignedChild(part("a", 1, 3, &builds));
    c->addDesignedChild(part("b", 1, 1, &builds));
    c->setFrameScript(1, [&] { log << "script 1"; });
    c->enterFirstFrame();
    // The second call must do nothing: the log below still shows one set-up, one entry and one
    // script run.
    c->enterFirstFrame();
    EXPECT_EQ(log, QStringList({"setUp sees 2", "entered 1", "script 1"}));
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_EQ(names(*c), QStringList({"a", "b"}));
}

TEST(Clip, FrameEntryDropsAndBuildsByDesignedSpans) {
    Runtime rt;
    QMap<QString, int> builds;
    auto c = std::make_shared<Clip>();
    c->setTotalFrames(4);
    c->addDesignedChild(part("back", 1, 4, &builds));
    c->addDesignedChild(part("mid", 2, 3, &builds));
    c->addDesignedChild(part("front", 1, 2, &builds));
    c->addDesignedChild(part("late", 4, 4, &builds));
    c->enterFirstFrame();
    auto back = c->childByName("back");
    // A child added by code belongs to no frame span, so frame changes must neither drop it nor
    // move designed parts above it.
    auto code = std::make_shared<Container>();
    code->setName("code");
    c->addChild(code);
    EXPECT_EQ(names(*c), QStringList({"back", "front", "code"}));

    c->gotoAndStop(2); // mid begins: placed between back and front, in designed order
    EXPECT_EQ(names(*c), QStringList({"back", "mid", "front", "code"}));
    auto mid = c->childByName("mid");
    c->gotoAndStop(3); // front ends; mid stays the same instance
    EXPECT_EQ(names(*c), QStringList({"back", "mid", "code"}));
    EXPECT_EQ(c->childByName("mid"), mid);
    c->gotoAndStop(4); // directly above the nearest designed part below it
    EXPECT_EQ(names(*c), QStringList({"back", "late", "code"}));
    c->gotoAndStop(2); // jumping back: mid and front absent on frame 4, so built anew
    EXPECT_EQ(names(*c), QStringList({"back", "mid", "front", "code"}));
    EXPECT_NE(c->childByName("mid"), mid);
    EXPECT_EQ(c->childByName("back"), back);
    // Builds are counted per entry into a span, not per frame: "mid" was kept from frame 2 to 3
    // and counts once for that, then once more after the jump back from frame 4. "back" spans
    // every frame and is built once.
    EXPECT_EQ(builds, (QMap<QString, int>{{"back", 1}, {"mid", 2}, {"front", 2}, {"late", 1}}));

    // Out-of-range frames are clamped.
    c->gotoAndStop(99);
    EXPECT_EQ(c->currentFrame(), 4);
}

TEST(Clip, GoingToTheFrameShownOnlySetsThePlayhead) {
    Runtime rt;
    QStringList log;
    QMap<QString, int> builds;
    auto c = std::make_shared<Page>(&log);
    c->setTotalFrames(3);
    c->addDesignedChild(part("p", 2, 2, &builds));
    c->setFrameScript(2, [&] { log << "script 2"; });
    c->enterFirstFrame();
    c->gotoAndStop(2);
    log.clear();
    auto p = c->childByName("p");

    // Frame 2 is already shown, so this and the stop below change just whether the clip plays: no
    // entry, no script, no rebuilt part.
    c->gotoAndPlay(2);
    EXPECT_TRUE(c->isPlaying());
    c->gotoAndStop(2);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(c->childByName("p"), p);
    EXPECT_EQ(builds["p"], 1);
}

TEST(Clip, PlayingClipsAdvanceOnTicksAndWrap) {
    Runtime rt;
    QStringList log;
    auto c = std::make_shared<Clip>();
    c->setTotalFrames(3);
    // The frame number is captured by value because f changes with each turn of the loop. The log
    // is captured by reference so the scripts share it.
    for (int f = 1; f <= 3; ++f) c->setFrameScript(f, [&log, f] { log << QString::number(f); });
    c->enterFirstFrame();
    auto single = std::make_shared<Clip>();
    int singleRuns = 0;
    single->setFrameScript(1, [&] { ++singleRuns; });
    single->enterFirstFrame();
    // Also has three frames to play, but is never added to the stage, so ticks don't reach it.
    auto offStage = std::make_shared<Clip>();
    offStage->setTotalFrames(3);
    offStage->enterFirstFrame();

    rt.stage().addChild(c);
    rt.stage().addChild(single);
    rt.advanceFrames(4);
    // The first "1" comes from enterFirstFrame. The four ticks then give 2, 3, 1 and 2, wrapping
    // after the last frame.
    EXPECT_EQ(log, QStringList({"1", "2", "3", "1", "2"}));
    EXPECT_EQ(singleRuns, 1); // one frame: never entered again
    EXPECT_EQ(offStage->currentFrame(), 1);

    c->stop();
    // Two ticks pass while stopped on frame 2. Playing resumes from there, so the next tick gives
    // 3.
    rt.advanceFrames(2);
    EXPECT_EQ(c->currentFrame(), 2);
    c->play();
    rt.advanceFrames(1);
    EXPECT_EQ(c->currentFrame(), 3);
}

TEST(Clip, AJumpFromAFrameScriptTakesOver) {
    // As a transit frame does: frame 2's script goes on to frame 3 and stops.
    Runtime rt;
    QStringList log;
    QMap<QString, int> builds;
    auto c = std::make_shared<Page>(&log);
    c->setTotalFrames(4);
    c->addDesignedChild(part("transit", 2, 2, &builds));
    c->addDesignedChild(part("dest", 3, 3, &builds));
    // Captures the shared pointer by reference. A copy stored in the clip's own script would make
    // the clip own itself and never be freed.
    c->setFrameScript(2, [&] {
        log << "script 2";
        // The jump runs at once, inside this script: frame 3's entry and script finish before the
        // call returns, which is why "after jump" is logged last.
        c->gotoAndStop(3);
        log << "after jump";
    });
    c->setFrameScript(3, [&] { log << "script 3"; });
    c->enterFirstFrame();
    rt.stage().addChild(c);
    log.clear();

    rt.advanceFrames(1);
    EXPECT_EQ(log, QStringList({"entered 2", "script 2", "entered 3", "script 3", "after jump"}));
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(names(*c), QStringList({"dest"}));
    rt.advanceFrames(3);
    EXPECT_EQ(c->currentFrame(), 3);

    // A go-and-play from outside runs the same way (a restart through the transit frame).
    log.clear();
    // gotoAndPlay starts the clip, but the stop made inside frame 2's script comes later and must
    // win, so playing can't be switched on again once the entry returns.
    c->gotoAndPlay(2);
    EXPECT_EQ(log, QStringList({"entered 2", "script 2", "entered 3", "script 3", "after jump"}));
    EXPECT_FALSE(c->isPlaying());
    // Going back to frame 2 drops "dest", and the second jump builds it anew.
    EXPECT_EQ(builds["dest"], 2);
}

TEST(Clip, AJumpFromAChildsSetUpDropsTheRestOfTheEntry) {
    Runtime rt;
    QStringList log;
    auto c = std::make_shared<Page>(&log);
    c->setTotalFrames(3);
    c->addDesignedChild({2, 2, "jumper", [&] {
                             // Moves the clip on while frame 2's parts are still being built. The
                             // rest of that entry is dropped: the container returned below isn't
                             // added, the next part isn't built, and neither onFrameEntered(2) nor
                             // the script runs.
                             c->gotoAndStop(3); // a part's set-up that moves its parent on
                             return std::make_shared<Container>();
                         }});
    c->addDesignedChild({2, 2, "never", [&] {
                             log << "never built";
                             return std::make_shared<Container>();
                         }});
    c->setFrameScript(2, [&] { log << "script 2"; });
    c->enterFirstFrame();
    log.clear();
    c->gotoAndStop(2);
    EXPECT_EQ(log, QStringList({"entered 3"}));
    EXPECT_EQ(c->currentFrame(), 3);
    // Frame 3 has no designed parts, so a child here could just be a leftover from the abandoned
    // entry.
    EXPECT_EQ(c->numChildren(), 0);
}

TEST(Clip, ParentsAdvanceBeforeChildrenAndNewPartsWaitATick) {
    Runtime rt;
    QStringList log;
    auto parent = std::make_shared<Clip>();
    parent->setName("parent");
    parent->setTotalFrames(2);
    parent->addDesignedChild({2, 2, "kid", [&] {
                                  auto k = std::make_shared<Clip>();
                                  k->setTotalFrames(2);
                                  k->setFrameScript(1, [&] { log << "kid 1"; });
                                  k->setFrameScript(2, [&] { log << "kid 2"; });
                                  // Enters the kid's first frame during the build, so "kid 1"
                                  // comes before "parent 2": a frame's parts are built before its
                                  // script runs.
                                  k->enterFirstFrame();
                                  return k;
                              }});
    parent->setFrameScript(1, [&] { log << "parent 1"; });
    parent->setFrameScript(2, [&] { log << "parent 2"; });
    parent->enterFirstFrame();
    rt.stage().addChild(parent);
    log.clear();
    // The kid is made during this tick and must not also advance in it, or "kid 2" would be
    // logged.
    rt.advanceFrames(1);
    EXPECT_EQ(log, QStringList({"kid 1", "parent 2"}));
    rt.advanceFrames(1); // parent wraps to 1 and drops the kid before the kid's turn
    EXPECT_EQ(log, QStringList({"kid 1", "parent 2", "parent 1"}));
}

TEST(Clip, ClipNeverEnteredEntersFrameOneOnItsFirstTick) {
    Runtime rt;
    QStringList log;
    auto c = std::make_shared<Page>(&log);
    c->setTotalFrames(2);
    rt.stage().addChild(c);
    // enterFirstFrame was never called, so the tick enters frame 1, set-up included, and doesn't
    // go on to frame 2.
    rt.advanceFrames(1);
    EXPECT_EQ(log, QStringList({"setUp sees 0", "entered 1"}));
    c->setFrameLabel(2, "end");
    EXPECT_EQ(c->frameOfLabel("end"), 2);
    // An unknown label gives 0, which can't be mistaken for a frame because frames count from 1.
    EXPECT_EQ(c->frameOfLabel("nope"), 0);
}
