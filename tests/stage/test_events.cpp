// Pointer routing, bubbling, listener keys and stage-wide notices.
#include "stage/Button.h"
#include "stage/Clock.h"
#include "stage/Runtime.h"
#include "stage/Shape.h"
#include "stage/Stage.h"

#include <gtest/gtest.h>

using namespace stage;

// Drives a Stage with direct pointer calls and compares what its listeners heard, mostly as
// ordered lists of strings. Scene supplies a small named tree, and Log turns an event into one
// line holding kind, current target and target, so one comparison checks content and order
// together. The stage remembers the pointer's place, the hovered part and the pressed part between
// calls, so later expectations in a test depend on where its earlier steps left the pointer.
// PrintTo lets a failed comparison show the strings readably.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Kinds without a case all come out as "other", so give a kind its own case before logging it.
const char* kindName(EventType t) {
    switch (t) {
    case EventType::Press: return "press";
    case EventType::Release: return "release";
    case EventType::Click: return "click";
    case EventType::Over: return "over";
    case EventType::Out: return "out";
    case EventType::Move: return "move";
    default: return "other";
    }
}

// The container carries the name and position, while the shape inside is drawn from the
// container's own (0,0). Pointer events name the container as target, not the shape, which is why
// the logs read "a<-a".
std::shared_ptr<Container> box(const QString& name, double x, double y, double w, double h) {
    auto c = std::make_shared<Container>();
    c->setName(name);
    c->setPosition(x, y);
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(0, 0, w, h);
    c->addChild(s);
    return c;
}

// Logs "kind:currentTarget<-target" for every pointer event heard on the given objects.
struct Log {
    QStringList lines;
    // The listener kind is part of a listener's identity, so one key serves all the kinds given.
    // The handler holds a pointer to this Log, so the Log must stay alive for as long as events
    // are sent.
    void listen(DisplayObject& o, std::initializer_list<EventType> kinds) {
        for (EventType k : kinds)
            o.addListener(k, {this, "log"}, [this](Event& e) {
                lines << QString("%1:%2<-%3").arg(kindName(e.type), e.currentTarget->name(), e.target->name());
            });
    }
};

// A row with two cells on the stage: row (0,0)-(200,50), cells a at x 0 and b at x 100.
struct Scene {
    // Declared before the parts, so it is built first and destroyed after their pointers are
    // released.
    Runtime rt;
    std::shared_ptr<Container> row = box("row", 0, 0, 200, 50);
    std::shared_ptr<Container> a = box("a", 0, 0, 100, 50);
    std::shared_ptr<Container> b = box("b", 100, 0, 100, 50);
    // Row already holds its own background shape from box(), so a and b, added after it, lie in
    // front and take the pointer.
    Scene() {
        rt.stage().setName("stage");
        row->addChild(a);
        row->addChild(b);
        rt.stage().addChild(row);
    }
};

} // namespace

TEST(Events, PressBubblesFromTargetToStage) {
    Scene s;
    Log log;
    for (DisplayObject* o : {(DisplayObject*)s.a.get(), (DisplayObject*)s.row.get(), (DisplayObject*)&s.rt.stage()})
        log.listen(*o, {EventType::Press, EventType::Over});
    // With no move before it, the press first brings the pointer onto a, so the over bubbles along
    // the whole path before the press does.
    s.rt.stage().pointerDown({10, 10});
    EXPECT_EQ(log.lines, QStringList({"over:a<-a", "over:row<-a", "over:stage<-a", "press:a<-a",
                                      "press:row<-a", "press:stage<-a"}));

    // stopPropagation ends the bubbling after that listener.
    log.lines.clear();
    // Row's logging listener was added before this one, so row still logs the press and the stage
    // alone goes quiet.
    s.row->addListener(EventType::Press, {nullptr, "stop"}, [](Event& e) { e.stopPropagation(); });
    s.rt.stage().pointerUp({10, 10});
    s.rt.stage().pointerDown({10, 10});
    EXPECT_EQ(log.lines, QStringList({"press:a<-a", "press:row<-a"}));
}

TEST(Events, ClickOnlyWhenPressAndReleaseHitTheSameObject) {
    Scene s;
    Log log;
    log.listen(s.rt.stage(), {EventType::Press, EventType::Release, EventType::Click, EventType::Out,
                              EventType::Over, EventType::Move});
    Stage& st = s.rt.stage();

    // A press or release at a new place counts as a move first. The release at x 30 therefore adds
    // a second move after the one to x 20, and the click still follows because both ends lie on a.
    st.pointerDown({10, 10});
    st.pointerMove({20, 10});
    st.pointerUp({30, 10});
    EXPECT_EQ(log.lines, QStringList({"over:stage<-a", "move:stage<-a", "press:stage<-a",
                                      "move:stage<-a", "move:stage<-a", "release:stage<-a",
                                      "click:stage<-a"}));

    // Press on a, release on b: a release on b and no click anywhere.
    log.lines.clear();
    // The pointer was last at x 30, still on a, so this press brings a move but no new over.
    st.pointerDown({10, 10});
    st.pointerUp({150, 10});
    EXPECT_EQ(log.lines, QStringList({"move:stage<-a", "press:stage<-a", "out:stage<-a",
                                      "over:stage<-b", "move:stage<-b", "release:stage<-b"}));

    // Off every part: the stage itself is the target, so stage listeners hear it all.
    log.lines.clear();
    // The release that follows is at the same point, so it adds no move: just release and click.
    st.pointerDown({300, 300});
    st.pointerUp({300, 300});
    EXPECT_EQ(log.lines, QStringList({"out:stage<-b", "over:stage<-stage", "move:stage<-stage",
                                      "press:stage<-stage", "release:stage<-stage",
                                      "click:stage<-stage"}));
}

// The click depends on the pressed object itself, so once that object has left the tree the
// release gives none.
TEST(Events, PressTargetReplacedBeforeReleaseGivesNoClick) {
    Scene s;
    int clicks = 0;
    s.rt.stage().addListener(EventType::Click, {nullptr, "c"}, [&](Event&) { ++clicks; });
    s.rt.stage().pointerDown({10, 10});
    s.row->removeChild(s.a.get());
    s.a = box("a", 0, 0, 100, 50); // a new part in the same place
    s.row->addChildAt(s.a, 0);
    s.rt.stage().pointerUp({10, 10});
    EXPECT_EQ(clicks, 0);
}

TEST(Events, ListenerKeysMakeOneListener) {
    Scene s;
    int runs = 0, other = 0;
    // Its address alone matters, as the owner half of the listener keys.
    int owner = 0;
    auto wire = [&] { s.a->addListener(EventType::Click, {&owner, "onA"}, [&](Event&) { ++runs; }); };
    wire();
    wire(); // the same key again adds nothing
    s.a->addListener(EventType::Click, {&owner, "onOther"}, [&](Event&) { ++other; });
    s.a->addListener(EventType::Press, {&owner, "onA"}, [](Event&) {}); // other kind: its own
    EXPECT_TRUE(s.a->hasListener(EventType::Click, {&owner, "onA"}));

    s.rt.stage().pointerDown({10, 10});
    s.rt.stage().pointerUp({10, 10});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(other, 1);

    s.a->removeListener(EventType::Click, {&owner, "onA"});
    EXPECT_FALSE(s.a->hasListener(EventType::Click, {&owner, "onA"}));
    // Asked without a key, hasListener looks for any listener of that kind, and "onOther" is still
    // there.
    EXPECT_TRUE(s.a->hasListener(EventType::Click));
    EXPECT_TRUE(s.a->hasListener(EventType::Press, {&owner, "onA"}));
    s.rt.stage().pointerDown({10, 10});
    s.rt.stage().pointerUp({10, 10});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(other, 2);
}

TEST(Events, HandlersMayChangeListenersAndTheTreeWhileDispatching) {
    Scene s;
    QStringList ran;
    Stage& st = s.rt.stage();
    // A listener added during a dispatch waits for the next event. At the second press this
    // handler adds "third" again under the same key, which changes nothing, so "third" runs once.
    st.addListener(EventType::Press, {nullptr, "first"}, [&](Event&) {
        ran << "first";
        st.removeListener(EventType::Press, {nullptr, "second"}); // removed: does not run now
        st.addListener(EventType::Press, {nullptr, "third"}, [&](Event&) { ran << "third"; });
    });
    st.addListener(EventType::Press, {nullptr, "second"}, [&](Event&) { ran << "second"; });
    // The target takes its own branch off the stage and drops every reference to it.
    s.a->addListener(EventType::Press, {nullptr, "gone"}, [&](Event&) {
        ran << "a";
        // The tree and the scene both let go of a while its own handler is still running, so the
        // dispatch itself has to keep alive what it still needs.
        s.rt.stage().removeChild(s.row.get());
        s.row.reset();
        s.a.reset();
    });
    st.pointerDown({10, 10});
    EXPECT_EQ(ran, QStringList({"a", "first"})); // bubbling went on along the path it began with
    ran.clear();
    st.pointerUp({10, 10});
    st.pointerDown({10, 10});
    EXPECT_EQ(ran, QStringList({"first", "third"}));
}

TEST(Events, StageWideListenersAndTheirTest) {
    Runtime rt;
    Stage& st = rt.stage();
    EXPECT_FALSE(st.hasListener(EventType::Move));
    int moves = 0;
    auto part = box("part", 0, 0, 50, 50);
    st.addChild(part);
    st.addListener(EventType::Move, {&moves, "drag"}, [&](Event& e) {
        ++moves;
        // The stage's pointer is already at the new place when the move is heard.
        EXPECT_EQ(e.stagePos, st.pointer());
    });
    EXPECT_TRUE(st.hasListener(EventType::Move));
    st.pointerMove({10, 10});  // over the part: bubbles to the stage
    st.pointerMove({400, 10}); // over nothing: the stage is the target
    st.pointerMove({400, 10}); // no movement, no move
    EXPECT_EQ(moves, 2);
    st.removeListener(EventType::Move, {&moves, "drag"});
    EXPECT_FALSE(st.hasListener(EventType::Move));
}

TEST(Events, ButtonShowsHeldLookWhilePressedOverIt) {
    Runtime rt;
    auto b = std::make_shared<Button>();
    auto up = std::make_shared<Shape>();
    up->graphics().beginFill(0);
    up->graphics().drawRect(0, 0, 50, 50);
    // Left without any drawing: the test compares which look is current, not its pixels.
    auto down = std::make_shared<Shape>();
    b->setUpLook(up);
    b->setDownLook(down);
    rt.stage().addChild(b);
    Stage& st = rt.stage();

    st.pointerDown({10, 10});
    EXPECT_TRUE(b->isHeld());
    EXPECT_EQ(b->currentLook(), down);
    st.pointerMove({100, 10}); // slid off: up look
    EXPECT_FALSE(b->isHeld());
    st.pointerMove({20, 10}); // back on while still down
    EXPECT_TRUE(b->isHeld());
    st.pointerUp({20, 10});
    EXPECT_FALSE(b->isHeld());
    EXPECT_EQ(b->currentLook(), up);
    st.pointerMove({10, 10}); // hovering is not holding
    EXPECT_FALSE(b->isHeld());
}

TEST(Events, AppWideNotices) {
    Runtime rt;
    Stage& st = rt.stage();
    QStringList heard;
    st.addListener(EventType::Resize, {nullptr, "r"}, [&](Event&) { heard << "resize"; });
    st.addListener(EventType::Activate, {nullptr, "a"}, [&](Event&) { heard << "activate"; });
    st.addListener(EventType::Swipe, {nullptr, "s"},
                   [&](Event& e) { heard << QString("swipe %1 %2").arg(e.offsetX).arg(e.offsetY); });
    st.setScreenSize({640, 1136}); // unchanged: no notice
    st.setScreenSize({1280, 1920});
    EXPECT_DOUBLE_EQ(st.scale(), 2);
    // The scale is the smaller of 1000/640 and 960/960, so 1. The 360 units left over in width are
    // split evenly, giving an origin of x 180, and screen x 190 becomes stage x 10.
    st.setScreenSize({1000, 960});
    EXPECT_DOUBLE_EQ(st.scale(), 1);
    EXPECT_EQ(st.stageOrigin(), QPointF(180, 0));
    EXPECT_EQ(st.screenToStage({190, 20}), QPointF(10, 20));
    st.activate();

    // Swipes are recognised only in gesture mode, from quick long-enough drags.
    st.pointerDown({300, 300});
    // Gesture mode is still off, so this drag leaves nothing in the list.
    st.pointerUp({100, 310});
    st.setGestureMode(true);
    st.pointerDown({300, 300});
    rt.advance(100);
    // The longer axis decides and the sign gives the direction: a drag of (-200, 10) is reported
    // as -1 0, and the next one, (10, 80), as 0 1.
    st.pointerUp({100, 310});
    st.pointerDown({300, 300});
    st.pointerUp({310, 380});
    st.pointerDown({300, 300});
    st.pointerUp({320, 320}); // too short
    st.pointerDown({300, 300});
    rt.advance(Stage::kSwipeMs + 1);
    st.pointerUp({300, 100}); // too slow
    EXPECT_EQ(heard, QStringList({"resize", "resize", "activate", "swipe -1 0", "swipe 0 1"}));

    // Empty until the handler runs, so a call with code 0 can be told from no call.
    std::optional<int> exited;
    st.setExitHandler([&](int c) { exited = c; });
    st.requestExit(0);
    EXPECT_EQ(st.exitCode(), 0);
    EXPECT_EQ(exited, 0);
}
