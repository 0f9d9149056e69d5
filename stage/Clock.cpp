#include "stage/Clock.h"

#include <algorithm>
#include <set>
#include <utility>

namespace stage {

namespace {
// Stepped time adds up in floating point: a due moment within this much of the target counts
// as reached, so stepping by exactly one period never misses the tick due at its end.
constexpr double kEpsilonMs = 1e-6;

quint64 gNextSerial = 1;
std::set<std::pair<const Clock*, quint64>>& liveClocks() {
    static std::set<std::pair<const Clock*, quint64>> s;
    return s;
}
} // namespace

Clock::Clock() : nextTick_(1000.0 / kDefaultFrameRate), serial_(gNextSerial++) {
    liveClocks().insert({this, serial_});
}

Clock::~Clock() { liveClocks().erase({this, serial_}); }

bool Clock::alive(const Clock* c, quint64 serial) { return liveClocks().count({c, serial}) != 0; }

void Clock::setFrameRate(double fps) {
    if (!(fps > 0) || fps == frameRate_) return;
    frameRate_ = fps;
    // The next tick comes one new period after the last one (or after 0, before any tick).
    double last = ticks_ > 0 ? lastTickMs_ : 0;
    double next = std::max(last + 1000.0 / fps, now_);
    tickBase_ = next - 1000.0 / fps;
    sinceBase_ = 0;
    nextTick_ = next;
}

void Clock::advance(double ms) {
    const double target = now_ + std::max(0.0, ms);
    for (;;) {
        // The earliest timer due by the target (the lowest id first among equals).
        auto due = timers_.end();
        double dueAt = 0;
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            double t = it->second.nextDue();
            if (t <= target + kEpsilonMs && (due == timers_.end() || t < dueAt)) {
                due = it;
                dueAt = t;
            }
        }
        bool tickDue = nextTick_ <= target + kEpsilonMs;
        if (due != timers_.end() && (!tickDue || dueAt <= nextTick_ + kEpsilonMs)) {
            now_ = std::max(now_, dueAt);
            ++due->second.fired;
            auto fire = due->second.fire; // the callback may remove its own timer
            if (fire) fire();
            continue;
        }
        if (tickDue) {
            now_ = std::max(now_, nextTick_);
            lastTickMs_ = nextTick_;
            ++ticks_;
            ++sinceBase_;
            nextTick_ = tickBase_ + double(sinceBase_ + 1) * (1000.0 / frameRate_);
            if (tick_) tick_();
            continue;
        }
        break;
    }
    now_ = std::max(now_, target);
}

void Clock::advanceFrame() { advance(std::max(0.0, nextTick_ - now_)); }

Clock::TimerId Clock::addInterval(double periodMs, std::function<void()> fire) {
    if (!(periodMs > 0)) return 0;
    TimerId id = nextId_++;
    timers_.emplace(id, Timer{now_, periodMs, 0, std::move(fire)});
    return id;
}

void Clock::removeInterval(TimerId id) { timers_.erase(id); }

} // namespace stage
