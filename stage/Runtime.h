#pragma once
// One runtime per process at a time: the clock, the stage, the tweens and the symbol library.
// Parts reach it through Runtime::current(); a test makes its own for each case.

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

    static Runtime& current(); // the most recently made runtime still alive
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
    Runtime* previous_;
};

} // namespace stage
