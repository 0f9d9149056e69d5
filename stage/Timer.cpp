#include "stage/Timer.h"
#include "stage/Clock.h"
#include "stage/Runtime.h"

namespace stage {

IntervalTimer::IntervalTimer(double periodMs, std::function<void()> fire)
    : period_(periodMs), fire_(std::move(fire)) {}

IntervalTimer::~IntervalTimer() { stop(); }

void IntervalTimer::start() {
    if (id_ || !Runtime::exists()) return;
    clock_ = &Runtime::current().clock();
    clockSerial_ = clock_->serial();
    id_ = clock_->addInterval(period_, [this] {
        // A copy: the callback may destroy its owner, and this timer with it.
        if (auto fire = fire_) fire();
    });
}

void IntervalTimer::stop() {
    if (!id_) return;
    if (Clock::alive(clock_, clockSerial_)) clock_->removeInterval(id_);
    id_ = 0;
    clock_ = nullptr;
}

} // namespace stage
