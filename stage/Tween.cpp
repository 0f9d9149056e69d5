/*
 * Supplies the easing curves and runs timed changes of display properties. Tweens::to() records
 * start value, end value and start time, and update() computes each value afresh from the clock,
 * so uneven ticks do not add up to an error. Stopped or finished tweens are first marked done;
 * compact() removes them only outside update(), because completions may call back into the same
 * list.
 */
#include "stage/Tween.h"
#include "stage/Clock.h"
#include "stage/DisplayObject.h"
#include "stage/Runtime.h"

#include <algorithm>

namespace stage {

double ease(Transition tr, double t) {
    // Callers may pass times before the start or past the end; they get exactly 0 or 1.
    t = std::clamp(t, 0.0, 1.0);
    const double u = 1 - t;
    switch (tr) {
    case Transition::Linear: return t;
    // The halves meet at 0.5: a quarter of the time gives 0.125, three quarters 0.875.
    case Transition::Regular: return t < 0.5 ? 2 * t * t : 1 - 2 * u * u;
    case Transition::EaseIn: return t * t * t;
    case Transition::EaseOut: return 1 - u * u * u;
    case Transition::StrongOut: return 1 - u * u * u * u * u;
    case Transition::Default: return 1 - u * u;
    }
    return t;
}

// Names must match exactly, including case.
Transition transitionByName(const QString& name) {
    if (name == QLatin1String("linear")) return Transition::Linear;
    if (name == QLatin1String("regular")) return Transition::Regular;
    if (name == QLatin1String("easeIn")) return Transition::EaseIn;
    if (name == QLatin1String("easeOut")) return Transition::EaseOut;
    if (name == QLatin1String("strongOut") || name == QLatin1String("strongEaseOut"))
        return Transition::StrongOut;
    return Transition::Default;
}

double getProperty(const DisplayObject& o, Property p) {
    switch (p) {
    case Property::X: return o.x();
    case Property::Y: return o.y();
    case Property::ScaleX: return o.scaleX();
    case Property::ScaleY: return o.scaleY();
    case Property::Rotation: return o.rotation();
    case Property::Alpha: return o.alpha();
    }
    return 0;
}

// Counterpart of getProperty(): a new property needs a case in both, or it reads as 0 and is never
// written.
void setProperty(DisplayObject& o, Property p, double v) {
    switch (p) {
    case Property::X: o.setX(v); break;
    case Property::Y: o.setY(v); break;
    case Property::ScaleX: o.setScaleX(v); break;
    case Property::ScaleY: o.setScaleY(v); break;
    case Property::Rotation: o.setRotation(v); break;
    case Property::Alpha: o.setAlpha(v); break;
    }
}

void Tweens::to(const std::shared_ptr<DisplayObject>& obj, Property p, double to, double seconds,
                Transition tr, std::function<void()> onComplete) {
    // Without an object nothing happens, and the completion does not run either.
    if (!obj) return;
    // The running tween of this property, if any, stops where it is, without its completion.
    for (auto& r : running_)
        if (!r.done && r.key == obj.get() && r.prop == p && r.obj.lock() == obj) r.done = true;
    compact();
    // Written this way round so that negative and NaN durations also finish at once; update() can
    // then divide by a duration above 0.
    if (!(seconds > 0)) {
        setProperty(*obj, p, to);
        if (onComplete) onComplete();
        return;
    }
    // Without a runtime, the time of the last update() serves as the start.
    double now = Runtime::exists() ? Runtime::current().clock().now() : lastNow_;
    running_.push_back(Running{obj, obj.get(), p, getProperty(*obj, p), to, now, seconds * 1000.0, tr,
                               std::move(onComplete)});
}

void Tweens::halt(const DisplayObject* obj) {
    for (auto& r : running_)
        if (r.key == obj) r.done = true;
    compact();
}

bool Tweens::isTweening(const DisplayObject* obj) const {
    // An entry of a destroyed object may stay until the next update(), and a new object may get
    // its address; the expired check keeps the two apart.
    return std::any_of(running_.begin(), running_.end(), [&](const Running& r) {
        return !r.done && r.key == obj && !r.obj.expired();
    });
}

bool Tweens::isTweening(const DisplayObject* obj, Property p) const {
    return std::any_of(running_.begin(), running_.end(), [&](const Running& r) {
        return !r.done && r.key == obj && r.prop == p && !r.obj.expired();
    });
}

void Tweens::clear() {
    // Marked, not erased, so that a completion may call this during update().
    for (auto& r : running_) r.done = true;
    compact();
}

void Tweens::compact() {
    // A counter, so that after a nested update() the list stays uncompacted until the outermost
    // one ends.
    if (updating_ == 0) std::erase_if(running_, [](const Running& r) { return r.done; });
}

void Tweens::update(double nowMs) {
    lastNow_ = nowMs;
    ++updating_;
    // Tweens started by a completion during this pass are appended and wait for the next one.
    const size_t n = running_.size();
    for (size_t i = 0; i < n && i < running_.size(); ++i) {
        if (running_[i].done) continue;
        // The shared pointer keeps the object alive through the property change and the
        // completion.
        auto obj = running_[i].obj.lock();
        if (!obj) { running_[i].done = true; continue; } // its object is gone: dropped silently
        Running& r = running_[i];
        // A half-second tween started at 1000 is at 0.5 when the clock shows 1250; with a linear
        // curve from 10 to 30 the value is then 20.
        double t = (nowMs - r.startMs) / r.durationMs;
        if (t >= 1) {
            // Marked before the completion runs, so the completion sees this tween as over and can
            // start a new one on the same property.
            r.done = true;
            setProperty(*obj, r.prop, r.to);
            auto done = std::move(r.onComplete); // r may move when the completion starts tweens
            if (done) done();
        } else if (t > 0) {
            setProperty(*obj, r.prop, r.from + (r.to - r.from) * ease(r.tr, t));
        }
    }
    --updating_;
    compact();
}

} // namespace stage
