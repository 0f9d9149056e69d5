// The clock: frame ticks, display-rate changes, fractional timers; tweens and tick order.
#include "stage/Clip.h"
#include "stage/Clock.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/Timer.h"
#include "stage/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stage;

// The clock runs on simulated time that moves only when the test advances it. The first 1000 ms
// hold 60 ticks because the one due at exactly 1000 counts; advanceFrames then moves by whole
// ticks instead of milliseconds.
TEST(Clock, TicksAtTheDefaultRate) {
    Runtime rt;
    EXPECT_EQ(rt.clock().frameRate(), Clock::kDefaultFrameRate);
    int ticks = 0;
    rt.stage().addListener(EventType::EnterFrame, {nullptr, "t"}, [&](Event&) { ++ticks; });
    rt.advance(1000);
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(rt.clock().ticks(), 60);
    EXPECT_EQ(rt.clock().msTimer(), 1000);
    // Stepping one period at a time never skips a tick, however the steps add up.
    for (int i = 0; i < 600; ++i) rt.advance(1000.0 / 60);
    EXPECT_EQ(ticks, 660);
    rt.advanceFrames(3);
    EXPECT_EQ(ticks, 663);
}

TEST(Clock, FractionalTimerNeverDrifts) {
    Runtime rt;
    std::vector<double> at;
    // Inside a callback now() is the moment the firing was due, not the end of the step being run,
    // so each entry can be compared with an exact multiple of 8.3.
    rt.clock().addInterval(8.3, [&] { at.push_back(rt.clock().now()); });
    // 10 s in uneven steps.
    const double steps[] = {0.7, 3.1, 16.0, 1.0, 8.3};
    // The last step is cut to land on 10000. A full one could run past it and reach firing 1205,
    // due at 10001.5, which would break the count below.
    for (int i = 0; rt.clock().now() < 10000; ++i)
        rt.advance(std::min(steps[i % 5], 10000 - rt.clock().now()));
    ASSERT_EQ(at.size(), 1204u); // 10000 / 8.3 = 1204.8
    // The due time is compared with a product, within a few units of rounding, so a clock that
    // summed 8.3 over and over and let the error build up would fail here.
    for (size_t k = 0; k < at.size(); ++k) ASSERT_DOUBLE_EQ(at[k], 8.3 * double(k + 1));
    // 120 or 121 firings in every second, 120.48 on average.
    for (int s = 0; s < 10; ++s) {
        // Each window leaves out its start and includes its end, so a firing on a boundary is
        // counted in one second only.
        long n = std::count_if(at.begin(), at.end(), [&](double t) { return t > s * 1000 && t <= (s + 1) * 1000; });
        EXPECT_TRUE(n == 120 || n == 121) << "second " << s << ": " << n;
    }
}

TEST(Clock, TimerBeforeTickAtTheSameMomentAndCallbacksMayChangeTimers) {
    Runtime rt;
    QStringList order;
    Clock& c = rt.clock();
    rt.stage().addListener(EventType::EnterFrame, {nullptr, "t"}, [&](Event&) {
        order << QString("tick %1").arg(c.now(), 0, 'f', 1);
    });
    // Declared ahead of the callback, which captures it by reference and reads it when it fires,
    // after addInterval has returned the id.
    Clock::TimerId self = 0;
    self = c.addInterval(1000.0 / 60, [&] {
        order << QString("timer %1").arg(c.now(), 0, 'f', 1);
        // The list holds one entry at the first firing; at the second it holds timer, tick, timer,
        // so the size is 3 and the timer goes.
        if (order.size() > 2) c.removeInterval(self); // removes itself on its second firing
    });
    int added = 0;
    // The outer timer fires once within the 40 ms, its next turn being at 50. The inner timer is
    // added in the middle of that same advance and must still get its turns before it ends.
    c.addInterval(25, [&] {
        c.addInterval(5, [&] { ++added; });
    });
    rt.advance(40);
    EXPECT_EQ(order, QStringList({"timer 16.7", "tick 16.7", "timer 33.3", "tick 33.3"}));
    EXPECT_FALSE(c.hasInterval(self));
    EXPECT_EQ(added, 3); // started at 25: fires at 30, 35, 40
    // A zero period is refused with id 0 rather than becoming a timer that is due again without
    // time passing.
    EXPECT_EQ(c.addInterval(0, [] {}), 0);
}

TEST(Clock, DisplayRateChangeTakesEffectFromTheNextTick) {
    Runtime rt;
    Clock& c = rt.clock();
    std::vector<double> ticks;
    rt.stage().addListener(EventType::EnterFrame, {nullptr, "t"}, [&](Event&) {
        ticks.push_back(c.now());
        // The third tick falls at 50 under the default rate. Changing the rate from inside it
        // leaves that tick alone and puts the next one a full new period later, at about 82.3.
        if (ticks.size() == 3) c.setFrameRate(31); // a page sets its rate while being shown
    });
    rt.advance(60);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_DOUBLE_EQ(ticks[2], 50);
    rt.advance(1000);
    ASSERT_GE(ticks.size(), 4u);
    EXPECT_DOUBLE_EQ(ticks[3], 50 + 1000.0 / 31);
    EXPECT_NEAR(ticks.back(), 50 + 31 * (1000.0 / 31), 1e-9);
    EXPECT_EQ(ticks.size(), 3u + 31u);

    // From outside a tick: the next one comes a new period after the last.
    c.setFrameRate(10);
    double last = ticks.back();
    // The clock stands at 1060 and the last tick was at 1050, so the next is due at 1150.
    // Advancing to 1210 reaches that one but not the one at 1250.
    rt.advance(150);
    EXPECT_DOUBLE_EQ(ticks.back(), last + 100);
    c.setFrameRate(-5); // ignored
    EXPECT_EQ(c.frameRate(), 10);
}

TEST(Clock, IntervalTimerOwnedByAPart) {
    int fired = 0;
    // Built before any Runtime exists, so the timer can only find its clock when start() is
    // called.
    auto timer = std::make_unique<IntervalTimer>(4, [&] { ++fired; });
    {
        Runtime rt;
        rt.advance(10);
        timer->start(); // from now: 14, 18, 22
        timer->start(); // running: no change
        // Runs to 22, and the firing due at that very moment is included. A second start() that
        // added another interval would give more than 3 firings.
        rt.advance(12);
        EXPECT_EQ(fired, 3);
        timer->stop();
        rt.advance(12);
        EXPECT_EQ(fired, 3);
        // Started again so that the runtime is destroyed while the timer is still running.
        timer->start();
        EXPECT_TRUE(timer->running());
    }
    timer.reset(); // outlives its runtime: stopping is still safe
    Runtime other;
    other.advance(100);
    EXPECT_EQ(fired, 3);
}

TEST(Tweens, TransitionsEndExactlyAndHaveTheirCurves) {
    struct Case {
        const char* name;
        Transition tr;
        // Expected value halfway through. For example, easeIn gives 0.5 cubed, 0.125, and easeOut
        // mirrors it at 0.875.
        double mid;
    };
    const Case cases[] = {
        {"linear", Transition::Linear, 0.5},       {"regular", Transition::Regular, 0.5},
        {"easeIn", Transition::EaseIn, 0.125},     {"easeOut", Transition::EaseOut, 0.875},
        {"strongOut", Transition::StrongOut, 1 - 1.0 / 32}, {"strongEaseOut", Transition::StrongOut, 1 - 1.0 / 32},
        {"unknown", Transition::Default, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two names may share one transition, and a name that is not recognised falls back to
        // Default.
        EXPECT_EQ(transitionByName(c.name), c.tr);
        EXPECT_EQ(ease(c.tr, 0), 0);
        EXPECT_EQ(ease(c.tr, 1), 1);
        EXPECT_DOUBLE_EQ(ease(c.tr, 0.5), c.mid);
        EXPECT_LT(ease(c.tr, 0.25), ease(c.tr, 0.75));
    }
    // Halfway, Regular and Linear both give 0.5; a quarter of the way in they differ, 0.125
    // against 0.25.
    EXPECT_DOUBLE_EQ(ease(Transition::Regular, 0.25), 0.125);
    EXPECT_DOUBLE_EQ(ease(Transition::Default, 0.1), 0.19);

    // Through the runtime each lands on the exact end value.
    for (const Case& c : cases) {
        Runtime rt;
        auto o = std::make_shared<Container>();
        o->setX(3.3);
        // Tween durations are in seconds while the clock advances in milliseconds: 0.35 ends at
        // 350, inside the 400 run below. The end value is compared exactly, so interpolation
        // rounding must not show in it.
        rt.tweens().to(o, Property::X, 17.7, 0.35, c.tr);
        rt.advance(400);
        EXPECT_EQ(o->x(), 17.7) << c.name;
    }
}

TEST(Tweens, RunFromTheClockAndCompleteAfterTheEndValue) {
    Runtime rt;
    auto o = std::make_shared<Container>();
    rt.advance(5); // starts between two ticks, at the clock's now
    QStringList log;
    rt.tweens().to(o, Property::Alpha, 0, 1.0, Transition::Linear, [&] {
        // Reading alpha here proves the end value is set before the completion runs.
        log << QString("done at %1").arg(o->alpha());
        rt.tweens().to(o, Property::Y, 10, 0.5, Transition::Linear); // a completion may start tweens
    });
    EXPECT_TRUE(rt.tweens().isTweening(o.get(), Property::Alpha));
    rt.advance(495); // to 500, where a tick falls
    EXPECT_NEAR(o->alpha(), 1 - (500 - 5) / 1000.0, 1e-9);
    // The tween began at 5 and so ends at 1005; the tick at 1000 is still 5 ms short of it.
    rt.advance(500); // 1000: the last tick before the end
    EXPECT_TRUE(log.isEmpty());
    rt.advance(20); // the tick at 1016.7 is past the end
    EXPECT_EQ(log, QStringList({"done at 0"}));
    EXPECT_FALSE(rt.tweens().isTweening(o.get(), Property::Alpha));
    EXPECT_TRUE(rt.tweens().isTweening(o.get(), Property::Y));
    rt.advance(600);
    EXPECT_EQ(o->y(), 10);
    EXPECT_EQ(log.size(), 1);
}

TEST(Tweens, NewTweenOfAPropertyReplacesTheRunningOne) {
    Runtime rt;
    auto o = std::make_shared<Container>();
    int firstDone = 0, secondDone = 0, otherDone = 0;
    rt.tweens().to(o, Property::X, 100, 1.0, Transition::Linear, [&] { ++firstDone; });
    rt.tweens().to(o, Property::Y, 50, 1.0, Transition::Linear, [&] { ++otherDone; });
    rt.advance(500);
    double mid = o->x();
    EXPECT_NEAR(mid, 50, 1e-9);
    // Starts from the current 50, not from the first tween's end, so halfway through its 500 ms x
    // is 25. The replaced tween's completion never runs.
    rt.tweens().to(o, Property::X, 0, 0.5, Transition::Linear, [&] { ++secondDone; });
    rt.advance(250);
    EXPECT_NEAR(o->x(), 25, 1e-9); // from where the first one was
    rt.advance(1000);
    EXPECT_EQ(o->x(), 0);
    EXPECT_EQ(o->y(), 50); // the other property went on
    EXPECT_EQ(firstDone, 0);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(otherDone, 1);
}

TEST(Tweens, HaltZeroDurationAndDeadObjects) {
    Runtime rt;
    auto o = std::make_shared<Container>();
    int done = 0;
    rt.tweens().to(o, Property::X, 100, 1.0, Transition::Linear, [&] { ++done; });
    rt.tweens().to(o, Property::ScaleX, 3, 1.0, Transition::Linear, [&] { ++done; });
    rt.advance(500);
    // Halting drops both tweens of the object where they stand: values are neither finished nor
    // restored, and no completion is called.
    rt.tweens().halt(o.get());
    EXPECT_FALSE(rt.tweens().isTweening(o.get()));
    double x = o->x(), sx = o->scaleX();
    rt.advance(1000);
    EXPECT_EQ(o->x(), x);
    EXPECT_EQ(o->scaleX(), sx);
    EXPECT_EQ(done, 0);

    // With no duration the value is set and the completion runs inside the call itself, without
    // waiting for a tick.
    rt.tweens().to(o, Property::Rotation, 45, 0, Transition::Linear, [&] { ++done; });
    EXPECT_EQ(o->rotation(), 45);
    EXPECT_EQ(done, 1);

    auto gone = std::make_shared<Container>();
    rt.tweens().to(gone, Property::X, 10, 0.2, Transition::Linear, [&] { ++done; });
    // Kept only to ask about the tween afterwards. It dangles once the object is gone, so it must
    // not be dereferenced.
    const DisplayObject* key = gone.get();
    gone.reset();
    rt.advance(500);
    // Still 1 because a running tween does not keep its object alive, and one whose object has
    // died ends without its completion.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(rt.tweens().isTweening(key));
}

TEST(Tick, EnterFrameThenClipsThenTweens) {
    Runtime rt;
    QStringList order;
    // A part off the stage hears frames too; one that dies is dropped.
    auto loose = std::make_shared<Container>();
    loose->addListener(EventType::EnterFrame, {nullptr, "f"}, [&](Event&) { order << "loose frame"; });
    auto dead = std::make_shared<Container>();
    dead->addListener(EventType::EnterFrame, {nullptr, "f"}, [&](Event&) { order << "dead frame"; });
    dead.reset();
    rt.stage().addListener(EventType::EnterFrame, {nullptr, "f"}, [&](Event&) { order << "stage frame"; });

    auto clip = std::make_shared<Clip>();
    clip->setTotalFrames(2);
    clip->setFrameScript(2, [&] { order << "clip 2"; });
    clip->enterFirstFrame();
    rt.stage().addChild(clip);
    auto o = std::make_shared<Container>();
    // Lasts 1 ms, so it is already over at the first tick and its completion shows where tweens
    // come in the order.
    rt.tweens().to(o, Property::X, 1, 0.001, Transition::Linear, [&] { order << "tween done"; });
    rt.advanceFrames(1);
    EXPECT_EQ(order, QStringList({"loose frame", "stage frame", "clip 2", "tween done"}));

    order.clear();
    // The listener is found by the same pair it was added with, not by its function.
    loose->removeListener(EventType::EnterFrame, {nullptr, "f"});
    rt.advanceFrames(1);
    // The clip entered frame 2 on the tick before, so its script does not run again on this one,
    // and the finished tween is gone.
    EXPECT_EQ(order, QStringList({"stage frame"}));
}
