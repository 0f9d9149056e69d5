#pragma once
// An interval timer owned by a part: stops itself when destroyed. It runs on the clock of the
// runtime current when it was started.

#include <QtGlobal>

#include <functional>

namespace stage {

class Clock;

class IntervalTimer {
public:
    IntervalTimer(double periodMs, std::function<void()> fire);
    ~IntervalTimer();
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    void start(); // from now; starting a running timer changes nothing
    void stop();
    bool running() const { return id_ != 0; }
    double period() const { return period_; }

private:
    double period_;
    std::function<void()> fire_;
    int id_ = 0;
    Clock* clock_ = nullptr;
    quint64 clockSerial_ = 0;
};

} // namespace stage
