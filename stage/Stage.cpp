/*
 * Turns screen and pointer input into events on the display tree and drives the frame step.
 * Pointer events go to the part under the pointer and bubble up to the stage, while resize, swipe,
 * key and activate notices are dispatched on the stage alone. A press leaves its target, place and
 * time behind, and the release uses them to decide on a click and a swipe. Listeners may change
 * the tree during any dispatch, so targets are held by shared pointers while in use and looked up
 * again after a nested dispatch.
 */
#include "stage/Stage.h"
#include "stage/Button.h"
#include "stage/Clip.h"
#include "stage/Runtime.h"
#include "stage/Clock.h"
#include "stage/Tween.h"

#include <algorithm>
#include <cmath>

namespace stage {

Stage::Stage() { isStage_ = true; }
Stage::~Stage() = default;

void Stage::setScreenSize(QSize pixels) {
    // Empty sizes are refused, so such a call cannot bring the scale to zero.
    if (pixels == screen_ || pixels.isEmpty()) return;
    screen_ = pixels;
    markChanged();
    Event e{EventType::Resize};
    e.target = this;
    dispatchHere(e);
}

// The smaller ratio is used so that the whole kWidth by kHeight area fits. stageOrigin() centres
// spare width, while spare height is left below, where fullHeightInUnits() counts it.
double Stage::scale() const {
    return std::min(screen_.width() / kWidth, screen_.height() / kHeight);
}

double Stage::fullHeightInUnits() const {
    const double s = scale();
    return s > 0 ? screen_.height() / s : kHeight;
}

QPointF Stage::stageOrigin() const { return {(screen_.width() - kWidth * scale()) / 2, 0}; }

QPointF Stage::screenToStage(QPointF px) const {
    double s = scale();
    return s > 0 ? (px - stageOrigin()) / s : QPointF();
}

DisplayObject* Stage::routeTarget(QPointF p) {
    DisplayObject* t = pointerTarget(p);
    return t ? t : this;
}

// A held button looks pressed only while the pointer is down and over it; sliding off lifts it and
// sliding back presses it again.
void Stage::updateHeld(DisplayObject* target) {
    if (auto b = held_.lock()) static_cast<Button*>(b.get())->setHeld(down_ && b.get() == target);
}

void Stage::pointerMove(QPointF p) {
    bool moved = p != pointer_;
    pointer_ = p;
    DisplayObject* target = routeTarget(p);
    // Keeps the new target alive while the Out listeners of the old one run. An old target that
    // has already died gets no Out.
    auto keep = target->weak_from_this().lock();
    auto old = over_.lock();
    if (target != old.get()) {
        over_ = keep;
        if (old) {
            Event out{EventType::Out};
            out.stagePos = p;
            dispatchBubbling(out, old.get());
        }
        Event over{EventType::Over};
        over.stagePos = p;
        dispatchBubbling(over, target);
    }
    updateHeld(target);
    if (moved) {
        Event e{EventType::Move};
        e.stagePos = p;
        dispatchBubbling(e, target);
    }
}

void Stage::pointerDown(QPointF p) {
    // Brings Over and Move up to date before the press. Their listeners may alter the tree, so the
    // target is looked up again below.
    pointerMove(p);
    down_ = true;
    downAt_ = p;
    downMs_ = Runtime::exists() ? Runtime::current().clock().now() : 0;
    DisplayObject* target = routeTarget(p);
    auto keep = target->weak_from_this().lock();
    pressed_ = keep;
    pressedRaw_ = target;
    held_.reset();
    if (target->type() == Type::Button) {
        held_ = keep;
        static_cast<Button*>(target)->setHeld(true);
    }
    Event e{EventType::Press};
    e.stagePos = p;
    dispatchBubbling(e, target);
}

void Stage::pointerUp(QPointF p) {
    pointerMove(p);
    bool wasDown = down_;
    down_ = false;
    updateHeld(nullptr);
    held_.reset();
    DisplayObject* target = routeTarget(p);
    auto keep = target->weak_from_this().lock();
    // The press target must still be the same live object (the stage itself is not owned by a
    // shared pointer when a test makes one on its own).
    bool samePress = wasDown && pressedRaw_ == target && (target == this || pressed_.lock() == keep);
    pressed_.reset();
    pressedRaw_ = nullptr;
    Event e{EventType::Release};
    e.stagePos = p;
    dispatchBubbling(e, target);
    if (samePress) {
        Event c{EventType::Click};
        c.stagePos = p;
        dispatchBubbling(c, target);
    }
    if (wasDown && gestureMode_) {
        QPointF d = p - downAt_;
        double elapsed = (Runtime::exists() ? Runtime::current().clock().now() : 0) - downMs_;
        // The longer axis wins, and a tie counts as horizontal. A travel of 120 right and 30 up
        // becomes swipe(1, 0), provided that 120 reaches kSwipeDistance and the time is within
        // kSwipeMs. A click from the same release does not prevent it.
        bool horizontal = std::abs(d.x()) >= std::abs(d.y());
        double along = horizontal ? d.x() : d.y();
        if (std::abs(along) >= kSwipeDistance && elapsed <= kSwipeMs) {
            int dir = along > 0 ? 1 : -1;
            swipe(horizontal ? dir : 0, horizontal ? 0 : dir);
        }
    }
}

// Forgets the press target and lifts the held button. The pointer still counts as down, so Release
// and a swipe can follow.
void Stage::cancelClick() {
    pressed_.reset();
    pressedRaw_ = nullptr;
    if (auto b = held_.lock()) static_cast<Button*>(b.get())->setHeld(false);
    held_.reset();
}

void Stage::swipe(int offsetX, int offsetY) {
    Event e{EventType::Swipe};
    e.target = this;
    e.offsetX = std::clamp(offsetX, -1, 1);
    e.offsetY = std::clamp(offsetY, -1, 1);
    e.stagePos = pointer_;
    dispatchHere(e);
}

void Stage::activate() {
    Event e{EventType::Activate};
    e.target = this;
    dispatchHere(e);
}

void Stage::keyDown(int key) {
    Event e{EventType::KeyDown};
    e.target = this;
    e.key = key;
    dispatchHere(e);
}

bool Stage::isBackKey(int key) { return key == Qt::Key_Escape || key == Qt::Key_Back; }

void Stage::requestExit(int code) {
    // Stored before the handler runs, so the code is already in place when the handler is called.
    exitCode_ = code;
    if (exitHandler_) exitHandler_(code);
}

void Stage::registerFrameListener(const std::shared_ptr<DisplayObject>& o) {
    if (!o) return;
    for (const auto& w : frameListeners_)
        if (!w.owner_before(o) && !o.owner_before(w)) return;
    frameListeners_.push_back(o);
}

// Depth first, so a clip is listed before the clips inside it and advances before them.
void Stage::collectClips(Container& c, std::vector<std::shared_ptr<DisplayObject>>& out) {
    for (const auto& child : c.children()) {
        if (child->type() == Type::Clip) out.push_back(child);
        if (child->type() == Type::Clip || child->type() == Type::Container)
            collectClips(static_cast<Container&>(*child), out);
    }
}

// The order is fixed: EnterFrame listeners, then clip frames, then tweens, so tweens act on what
// the first two left behind.
void Stage::tick(double nowMs) {
    // The list keeps every object of a step alive while that step runs; its storage is reused
    // from tick to tick (a nested tick simply makes its own).
    std::vector<std::shared_ptr<DisplayObject>> list = std::move(scratch_);
    list.clear();
    // Drops dead objects and those that no longer listen while copying the rest. An object
    // registered during the step goes into frameListeners_, not the copy, and so waits for the
    // next tick.
    std::erase_if(frameListeners_, [&](const std::weak_ptr<DisplayObject>& w) {
        auto o = w.lock();
        if (!o || !o->hasListener(EventType::EnterFrame)) return true;
        list.push_back(std::move(o));
        return false;
    });
    for (const auto& o : list) {
        Event e{EventType::EnterFrame};
        e.target = o.get();
        o->dispatchHere(e);
    }

    list.clear();
    collectClips(*this, list);
    // Every clip collected is on this stage; one that an earlier clip's step took off it (its
    // frame dropped a part, a script removed one) is passed by. Until some object's parent
    // changes, none can have left, so the walk up to the stage is made only after a change.
    const quint64 collected = treeChangeCounter();
    for (const auto& c : list)
        if (treeChangeCounter() == collected || c->stage() == this) static_cast<Clip*>(c.get())->advanceOnTick();
    // Lets go of the objects before the storage is put back; otherwise scratch_ would keep removed
    // clips alive until the next tick.
    list.clear();
    scratch_ = std::move(list);

    if (tweens_) tweens_->update(nowMs);
}

void Stage::dispatchBubbling(Event& e, DisplayObject* target) {
    if (!target) return;
    e.target = target;
    std::vector<DisplayObject*> path;
    std::vector<std::shared_ptr<DisplayObject>> keep;
    // The route is fixed before any listener runs, so moving a part to another parent midway does
    // not change who hears the event. A target outside the tree still reaches the stage, which is
    // added at the end.
    for (DisplayObject* o = target; o; o = o->parent()) path.push_back(o);
    if (path.back() != this) path.push_back(this);
    keep.reserve(path.size());
    for (DisplayObject* o : path)
        if (auto sp = o->weak_from_this().lock()) keep.push_back(std::move(sp));
    for (DisplayObject* o : path) {
        o->dispatchHere(e);
        if (e.propagationStopped) break;
    }
}

} // namespace stage
