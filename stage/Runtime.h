#pragma once
// One runtime per process at a time: the clock, the stage, the tweens and the symbol library.
// Parts reach it through Runtime::current(); a test makes its own for each case.
// The clock's tick handler is the stage's tick, which updates this runtime's tweens.

#include <memory>

namespace stage {

class Clock;
class Stage;
class Tweens;
class SymbolLibrary;

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The most recently made runtime still alive; throws std::logic_error when none is (code
    // that may run after the runtime has gone, such as a destructor, asks exists() first).
    // When a runtime ends, the stage's parts are destroyed first (without notices), while the
    // runtime is still current.
    static Runtime& current();
    static bool exists();

    Clock& clock();
    Stage& stage();
    std::shared_ptr<Stage> stagePtr();
    Tweens& tweens();
    SymbolLibrary& symbols();

    // Advances the clock by ms (frame ticks, timers and tweens run on the way).
    void advance(double ms);
    void advanceFrames(int n);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace stage
