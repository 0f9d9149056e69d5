/*
 * Moves a playhead over numbered frames and keeps the container's children in step with it. The
 * go-to calls, the single steps and the ticks change frames through enterFrame, which compares the
 * spans of the frame left with those of the frame entered. designed_ and live_ run in parallel,
 * one slot per designed child; the slots are weak, so the child list and outside holders own the
 * instances. Code run during an entry may jump again, and entry_ tells the outer entry to give up.
 */
#include "stage/Clip.h"

#include <algorithm>

namespace stage {

namespace {
// Frame 0, the state before the first entry, lies in no span starting at 1 or later, so a first
// entry treats such spans as just beginning.
bool spans(const DesignedChild& d, int frame) { return frame >= d.firstFrame && frame <= d.lastFrame; }
} // namespace

Clip::Clip() : Container(Type::Clip) {}
Clip::~Clip() = default;

void Clip::setTotalFrames(int n) { totalFrames_ = std::max(1, n); }

void Clip::setFrameLabel(int frame, const QString& label) {
    for (auto& l : labels_)
        if (l.second == label) { l.first = frame; return; }
    labels_.emplace_back(frame, label);
}

int Clip::frameOfLabel(const QString& label) const {
    for (const auto& l : labels_)
        if (l.second == label) return l.first;
    return 0;
}

void Clip::addDesignedChild(DesignedChild c) {
    totalFrames_ = std::max(totalFrames_, c.lastFrame);
    designed_.push_back(std::move(c));
    live_.emplace_back();
}

void Clip::setFrameScript(int frame, std::function<void()> script) {
    for (auto& s : scripts_)
        if (s.first == frame) { s.second = std::move(script); return; }
    scripts_.emplace_back(frame, std::move(script));
}

void Clip::play() { playing_ = true; }
void Clip::stop() { playing_ = false; }

void Clip::gotoAndStop(int frame) {
    frame = std::clamp(frame, 1, totalFrames_);
    playing_ = false;
    if (frame != currentFrame_) enterFrame(frame);
}

void Clip::gotoAndPlay(int frame) {
    frame = std::clamp(frame, 1, totalFrames_);
    playing_ = true;
    if (frame != currentFrame_) enterFrame(frame);
}

void Clip::nextFrame() {
    if (currentFrame_ < totalFrames_) gotoAndStop(currentFrame_ + 1);
    else stop();
}

void Clip::prevFrame() {
    if (currentFrame_ > 1) gotoAndStop(currentFrame_ - 1);
    else stop();
}

void Clip::enterFirstFrame() {
    if (currentFrame_ == 0 && !setUpDone_) enterFrame(1);
}

void Clip::advanceOnTick() {
    if (currentFrame_ == 0) {
        enterFirstFrame();
        return;
    }
    if (!playing_ || totalFrames_ <= 1) return;
    enterFrame(currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1);
}

int Clip::insertIndexFor(size_t i) const {
    // With A, B, C designed and A, C at 0 and 1, B goes to 1 and pushes C up to 2. The parent
    // check passes over instances that code moved elsewhere.
    for (size_t j = i; j-- > 0;)
        if (auto o = live_[j].lock(); o && o->parent() == this) return childIndex(o.get()) + 1;
    for (size_t k = i + 1; k < live_.size(); ++k)
        if (auto o = live_[k].lock(); o && o->parent() == this) return childIndex(o.get());
    return 0;
}

void Clip::enterFrame(int frame) {
    // A handler or script may let go of the last outside reference to this clip; keep holds it
    // until the entry ends.
    auto keep = weak_from_this().lock();
    const int from = currentFrame_;
    // If this entry is number 5 and a handler jumps, the nested one counts to 6 and the checks
    // below return.
    const unsigned entry = ++entry_;
    currentFrame_ = frame;
    const bool first = !setUpDone_;
    setUpDone_ = true;

    // Designed children that end here go first, so the new ones find their places among those
    // that stay.
    for (size_t i = 0; i < designed_.size(); ++i) {
        if (!spans(designed_[i], from) || spans(designed_[i], frame)) continue;
        auto o = live_[i].lock();
        live_[i].reset();
        if (o && o->parent() == this) {
            removeChild(o.get());
            if (entry_ != entry) return; // a handler jumped elsewhere
        }
    }
    for (size_t i = 0; i < designed_.size(); ++i) {
        const DesignedChild& d = designed_[i];
        if (!spans(d, frame) || spans(d, from) || !d.build) continue;
        DisplayObjectPtr o = d.build();
        if (entry_ != entry) return; // the new part's set-up jumped elsewhere
        if (!o) continue;
        if (!d.name.isEmpty()) o->setName(d.name);
        live_[i] = o;
        addChildAt(o, insertIndexFor(i));
        if (entry_ != entry) return;
    }
    if (first) {
        setUp();
        if (entry_ != entry) return;
    }
    onFrameEntered(frame);
    if (entry_ != entry) return;
    for (const auto& s : scripts_) {
        if (s.first != frame || !s.second) continue;
        auto script = s.second; // the script may replace itself
        script();
        break;
    }
}

} // namespace stage
