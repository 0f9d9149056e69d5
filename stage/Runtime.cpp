#include "stage/Runtime.h"
#include "stage/Clock.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace stage {

namespace {
std::vector<Runtime*>& runtimes() {
    static std::vector<Runtime*> r;
    return r;
}
} // namespace

struct Runtime::Impl {
    // Declared so that the clock goes last: parts torn down with the stage stop their timers.
    Clock clock;
    Tweens tweens;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::unique_ptr<SymbolLibrary> symbols = std::make_unique<SymbolLibrary>();
};

Runtime::Runtime() : d_(std::make_unique<Impl>()) {
    runtimes().push_back(this);
    d_->stage->setTweens(&d_->tweens);
    Stage* s = d_->stage.get();
    Clock* c = &d_->clock;
    d_->clock.setTickHandler([s, c] { s->tick(c->now()); });
}

Runtime::~Runtime() {
    // The parts go first, silently (no handler runs at teardown: what it would touch may be gone),
    // while the runtime, its stage and clock still stand for their destructors.
    d_->clock.setTickHandler({});
    d_->tweens.clear();
    d_->stage->detachAllChildren();
    d_->tweens.clear();
    std::erase(runtimes(), this);
    d_.reset();
}

Runtime& Runtime::current() {
    if (runtimes().empty()) throw std::logic_error("no stage::Runtime exists");
    return *runtimes().back();
}

bool Runtime::exists() { return !runtimes().empty(); }

Clock& Runtime::clock() { return d_->clock; }
Stage& Runtime::stage() { return *d_->stage; }
std::shared_ptr<Stage> Runtime::stagePtr() { return d_->stage; }
Tweens& Runtime::tweens() { return d_->tweens; }
SymbolLibrary& Runtime::symbols() { return *d_->symbols; }

void Runtime::advance(double ms) { d_->clock.advance(ms); }

void Runtime::advanceFrames(int n) {
    for (int i = 0; i < n; ++i) d_->clock.advanceFrame();
}

} // namespace stage
