#pragma once
// The runtime's one clock. Time is a number of milliseconds since the runtime started. In the
// app a host timer advances it with real time; tests advance it by hand. Everything that happens
// in time (frame ticks, interval timers, tweens) is driven from advance(), in time order, so a
// stepped run gives the same result every time.

#include <QtGlobal>

#include <functional>
#include <map>

namespace stage {

class Clock {
public:
    using TimerId = int;

    Clock();

    double now() const { return now_; }      // ms, fractional
    int msTimer() const { return int(now_); } // whole ms since start

    // Frame ticks happen every 1000 / frameRate ms. A change takes effect from the next tick:
    // it comes one new period after the last tick (at once, if that moment has passed), and
    // the ticks after it follow at whole periods from there. Rates <= 0 are ignored.
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    static constexpr double kDefaultFrameRate = 60;

    // The handler run on every frame tick (the stage installs it).
    void setTickHandler(std::function<void()> h) { tick_ = std::move(h); }

    // Moves time forward by ms, running every frame tick and timer firing due on the way, each
    // at its own moment and in time order (a tick and a timer due at the same moment: the timer
    // first).
    void advance(double ms);
    // Advances to the next frame tick and runs it.
    void advanceFrame();
    int ticks() const { return ticks_; } // frame ticks run so far

    // A repeating timer with a fractional period: firing k happens at start + k * period, so an
    // 8.3 ms timer fires 120.48… times a second on average and never drifts.
    // A timer callback may remove itself or other timers, or add new ones (which start at the
    // moment of that firing). Periods <= 0 give no timer (0).
    TimerId addInterval(double periodMs, std::function<void()> fire);
    void removeInterval(TimerId id);
    bool hasInterval(TimerId id) const { return timers_.count(id) != 0; }

    // Whether the clock that bore this serial still exists (timers that outlive a runtime use it).
    quint64 serial() const { return serial_; }
    static bool alive(const Clock* c, quint64 serial);
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

private:
    struct Timer {
        double start, period;
        long long fired = 0;
        std::function<void()> fire;
        double nextDue() const { return start + double(fired + 1) * period; }
    };
    double now_ = 0;
    double frameRate_ = kDefaultFrameRate;
    double nextTick_;
    double tickBase_ = 0;      // ticks fall at tickBase_ + k * period
    double lastTickMs_ = 0;
    long long sinceBase_ = 0;  // ticks run since tickBase_
    int ticks_ = 0;
    quint64 serial_;
    std::function<void()> tick_;
    std::map<TimerId, Timer> timers_;
    TimerId nextId_ = 1;
};

} // namespace stage
