/*
 * Turns finger drags, wheel turns and percent settings into positions of one masked content
 * object, all written through place(). A press adds listeners to the stage; moves past the hold
 * area set a goal, which the content takes at once or approaches in step(). A release measures the
 * finger's speed and settle() turns it into timed segments, which step() plays back on frame
 * ticks. exact_ is the position the input, glide and percent code all start from. Code that
 * interrupts ends tracking before it stops motion, since the tick listener is kept while a press
 * is tracked.
 */
#include "stage/TouchScroll.h"

#include "stage/Clock.h"
#include "stage/Runtime.h"
#include "stage/Shape.h"
#include "stage/Stage.h"

#include <cmath>

namespace stage {

namespace {

// Axis 0 is x and 1 is y, here and in each per-axis loop; this overload returns a reference, so it
// can be assigned to.
double& on(QPointF& p, int axis) { return axis ? p.ry() : p.rx(); }
double on(const QPointF& p, int axis) { return axis ? p.y() : p.x(); }

// The curve's slope at its start, so that a glide begins at the finger's speed (a curve that
// starts flat counts as linear).
double startSlope(Transition t) { return std::max(1.0, ease(t, 1e-3) / 1e-3); }

} // namespace

// The background is added after the window, and setContent() adds the content after both, so the
// content lies above the background and gets presses first.
TouchScroll::TouchScroll() {
    window_ = std::make_shared<Shape>();
    window_->setName(QStringLiteral("mask"));
    background_ = std::make_shared<Shape>();
    background_->setName(QStringLiteral("background"));
    addChild(window_);
    addChild(background_);
    redrawWindow();
    // Own listeners die with the object, so they may hold it by its address.
    addListener(EventType::Press, {this, "touchPress"}, [this](Event& e) { onPress(e); });
    addListener(EventType::RemovedFromStage, {this, "touchOffStage"}, [this](Event&) {
        // Tracking has to end first: finishMotion() can drop the tick listener only once no press
        // is tracked.
        endTracking();
        finishMotion();
    });
}

TouchScroll::~TouchScroll() {
    // The stage keeps no handler of a container that is gone.
    if (tracking_ && trackedStageAlive()) endTracking();
}

// A stage held by a shared pointer (the runtime's) is known to be gone once that pointer has
// expired; one that is not (a test's own) lives as long as what is on it.
bool TouchScroll::trackedStageAlive() const {
    return trackedStage_ && (!trackedStageOwned_ || !trackedStageRef_.expired());
}

// Without a runtime the time stands at 0, so samples carry equal times and a release measures no
// speed.
double TouchScroll::now() { return Runtime::exists() ? Runtime::current().clock().now() : 0; }

// --- settings ---

void TouchScroll::setContent(const DisplayObjectPtr& content) {
    // The same content keeps its position; only its place in this container and its mask are
    // restored, in case someone took them away.
    if (content == content_) {
        if (content_ && content_->parent() != this) addChild(content_);
        if (content_) content_->setMask(window_);
        return;
    }
    endTracking();
    stopMotion();
    if (content_) {
        // Blur, mask and parent are undone while content_ still names the old object, since
        // clearBlur() works on content_. The parent is checked because the content may have been
        // moved to another container meanwhile.
        clearBlur();
        content_->setMask(nullptr);
        if (content_->parent() == this) removeChild(content_.get());
    }
    content_ = content;
    if (!content_) return;
    addChild(content_);
    content_->setMask(window_);
    place({0, 0});
}

void TouchScroll::setVirtualBackground(bool on) {
    virtualBackground_ = on;
    background_->setVisible(on);
}

void TouchScroll::setOrientation(Orientation o) {
    if (o == orientation_) return;
    // Motion is brought to its end under the old orientation, so no segment is left on an axis
    // that no longer scrolls.
    endTracking();
    finishMotion();
    orientation_ = o;
}

void TouchScroll::setBlurEffect(bool on) {
    blurEffect_ = on;
    if (!on) clearBlur();
}

void TouchScroll::setTouchScrolling(bool on) {
    touchScrolling_ = on;
    if (!on) endTracking();
}

void TouchScroll::setBitmapMode(BitmapMode m) {
    bitmapMode_ = m;
    // Placing again from the unrounded position applies or undoes the rounding at once, without
    // waiting for a move.
    place(exact_);
}

// A new size leaves the content where it is; the range is computed on each request, so the next
// scroll or release uses the new limits.
void TouchScroll::setMaskWidth(double w) {
    maskW_ = std::max(0.0, w);
    redrawWindow();
}

void TouchScroll::setMaskHeight(double h) {
    maskH_ = std::max(0.0, h);
    redrawWindow();
}

void TouchScroll::redrawWindow() {
    // Mask and background get the same rectangle, so the area that takes presses matches the
    // visible one. Only the mask is filled opaquely.
    for (const auto& s : {window_, background_}) {
        Graphics& g = s->graphics();
        g.clear();
        g.beginFill(0x000000, s == window_ ? 1.0 : 0.0);
        g.drawRect(0, 0, maskW_, maskH_);
        g.endFill();
    }
}

void TouchScroll::setScrollPercent(int axis, double percent) {
    if (!content_) return;
    endTracking();
    stopMotion();
    // The other axis keeps its position, so that position must be the content's real one before it
    // is placed again.
    syncFromContent();
    // A NaN would pass through the clamp and reach the content's position. Infinite values also
    // count as 0 here.
    if (!std::isfinite(percent)) percent = 0;
    QPointF p = exact_;
    // Positions run from 0 down to minus the range: with a range of 400, 25 percent gives -100.
    on(p, axis) = -scrollRange(axis) * std::clamp(percent, 0.0, 100.0) / 100;
    place(p);
}

double TouchScroll::scrollPercent(int axis) const {
    const double range = scrollRange(axis);
    return range > 0 ? std::clamp(-on(exact_, axis) / range * 100, 0.0, 100.0) : 0;
}

double TouchScroll::scrollRange(int axis) const {
    if (!content_) return 0;
    // The bounds are in the content's own coordinates, hence the scaling below. The far edge is
    // measured from the origin, so empty space before the first drawn part counts too: a bottom at
    // 1500, scale 1 and a 960 window give a range of 540.
    const QRectF own = content_->bounds(content_.get());
    if (own.isNull()) return 0;
    const double far = axis ? own.bottom() * content_->scaleY() : own.right() * content_->scaleX();
    return std::max(0.0, far + scrollSpace_ - (axis ? maskH_ : maskW_));
}

bool TouchScroll::scrolls(int axis) const {
    switch (orientation_) {
    case Orientation::Vertical: return axis == 1;
    case Orientation::Horizontal: return axis == 0;
    case Orientation::Both: return true;
    }
    return false;
}

void TouchScroll::wheel(double notches) {
    if (!mouseScrolling_ || !content_ || !std::isfinite(notches)) return;
    const int axis = orientation_ == Orientation::Horizontal ? 0 : 1;
    endTracking();
    stopMotion();
    syncFromContent();
    QPointF p = exact_;
    // One notch at speed 2 moves by 40 units, so -100 becomes -60; from -30 the clamp stops at 0.
    on(p, axis) = std::clamp(on(p, axis) + notches * wheelSpeed_ * kWheelUnits, minPos(axis), 0.0);
    place(p);
}

bool TouchScroll::isMoving() const {
    // A soft drag counts as moving only while the content lags behind the finger; once it has
    // caught up, a held drag is at rest.
    if (tracking_ && dragging_ && !stickTouch_ && followGoal_ != exact_) return true;
    return !motion_[0].empty() || !motion_[1].empty();
}

// --- placing the content ---

void TouchScroll::place(QPointF p) {
    // The unrounded position is kept, so rounding errors do not add up over many small steps.
    // placed_ below takes the rounded one, which is what syncFromContent() compares with.
    exact_ = p;
    if (!content_) return;
    if (bitmapMode_ == BitmapMode::Strong) p = QPointF(std::round(p.x()), std::round(p.y()));
    placed_ = p;
    content_->setPosition(p.x(), p.y());
}

void TouchScroll::syncFromContent() {
    // Someone else moved the content since it was last placed: start from where it is.
    if (content_ && QPointF(content_->x(), content_->y()) != placed_)
        exact_ = placed_ = QPointF(content_->x(), content_->y());
}

void TouchScroll::clearBlur() {
    // Only a blur set by this container is removed; with an amount of 0, a blur that others gave
    // the content stays.
    if (blurAmount_ > 0 && content_) content_->setBlur(std::nullopt);
    blurAmount_ = 0;
}

// How far the content goes when the finger would put it at target: 1:1 within the range; past
// an end, by half the finger's travel at first and never more than a third of the window.
double TouchScroll::heldBack(int axis, double target) const {
    const double lo = minPos(axis), hi = 0;
    const double limit = (axis ? maskH_ : maskW_) / 3;
    // With a 960 window the limit is 320: 640 units past the end move the content by 160. A window
    // of size 0 gives a limit of 0 and must not be divided by.
    auto resist = [limit](double over) { return limit > 0 ? limit * (1 - 1 / (1 + over / (2 * limit))) : 0; };
    if (target > hi) return hi + resist(target - hi);
    if (target < lo) return lo - resist(lo - target);
    return target;
}

// --- touch ---

void TouchScroll::onPress(Event& e) {
    if (!touchScrolling_ || !content_ || tracking_) return;
    Stage* s = stage();
    if (!s) return;
    // Read before stopMotion(), which clears both the segments and the speed.
    const bool caught = isMoving() && speed_ > kCatchSpeed;
    stopMotion();
    syncFromContent();
    if (caught) s->cancelClick(); // a tap that stops a gliding list is no tap on its parts
    startTracking(*s, e.stagePos);
}

void TouchScroll::startTracking(Stage& s, QPointF stagePos) {
    tracking_ = true;
    dragging_ = false;
    trackedStage_ = &s;
    // A stage that no shared pointer holds gives an expired reference at once; that is how the two
    // kinds of stage are told apart.
    trackedStageRef_ = s.weak_from_this();
    trackedStageOwned_ = !trackedStageRef_.expired();
    pressLocal_ = stageToLocal(stagePos);
    followGoal_ = exact_;
    samples_.clear();
    samples_.push_back({now(), pressLocal_});
    // The stage's handlers hold the container weakly, so they neither keep it alive nor call into
    // it once it is gone.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    s.addListener(EventType::Move, {this, "touchMove"}, [weak](Event& e) {
        if (auto self = weak.lock()) static_cast<TouchScroll*>(self.get())->onMove(e);
    });
    s.addListener(EventType::Release, {this, "touchRelease"}, [weak](Event& e) {
        if (auto self = weak.lock()) static_cast<TouchScroll*>(self.get())->onRelease(e);
    });
}

// Leaves the content where it is and starts no motion. Flags and samples are reset, so callers
// that need them must read them first, as onRelease() does.
void TouchScroll::endTracking() {
    if (!tracking_) return;
    tracking_ = false;
    dragging_ = false;
    if (trackedStageAlive()) {
        trackedStage_->removeListener(EventType::Move, {this, "touchMove"});
        trackedStage_->removeListener(EventType::Release, {this, "touchRelease"});
    }
    trackedStage_ = nullptr;
    trackedStageRef_.reset();
    samples_.clear();
}

void TouchScroll::onMove(Event& e) {
    if (!tracking_) return;
    const QPointF local = stageToLocal(e.stagePos);
    const QPointF d = local - pressLocal_;
    if (!dragging_) {
        double along = 0, across = 0;
        switch (orientation_) {
        case Orientation::Vertical: along = std::abs(d.y()); across = std::abs(d.x()); break;
        case Orientation::Horizontal: along = std::abs(d.x()); across = std::abs(d.y()); break;
        case Orientation::Both: along = std::hypot(d.x(), d.y()); break;
        }
        // With a hold area of 7 and vertical scrolling, a travel of (3, 8) starts a drag and (8,
        // 3) gives the press up. An exact diagonal counts as a drag; with both axes there is no
        // across direction, so the press is never given up here.
        if (along > holdArea_ && along >= across) {
            dragging_ = true;
            if (trackedStage_) trackedStage_->cancelClick();
            dragStart_ = exact_;
            startFrames();
        } else if (across > holdArea_) {
            endTracking(); // a gesture across the scroll direction is someone else's
            return;
        }
    }
    samples_.push_back({now(), local});
    // Drops the oldest 32; the release speed looks only at the last 100 ms, so just the newest
    // samples matter.
    if (samples_.size() > 64) samples_.erase(samples_.begin(), samples_.begin() + 32);
    if (!dragging_) return;
    // An axis that does not scroll keeps its current position. The travel counts from the press,
    // so the distance spent in the hold area is made up once the drag begins.
    QPointF goal = exact_;
    for (int a = 0; a < 2; ++a)
        if (scrolls(a)) on(goal, a) = heldBack(a, on(dragStart_, a) + on(d, a));
    followGoal_ = goal;
    if (stickTouch_) place(goal);
}

void TouchScroll::onRelease(Event& e) {
    if (!tracking_) return;
    samples_.push_back({now(), stageToLocal(e.stagePos)});
    const bool dragged = dragging_;
    // Must come before endTracking(), which empties the samples.
    const QPointF velocity = dragged ? releaseVelocity() : QPointF();
    const QPointF goal = followGoal_;
    endTracking();
    followGoal_ = goal;
    // Also runs after a plain tap: content that was caught past an end still has to spring back.
    settle(velocity, dragged);
}

QPointF TouchScroll::releaseVelocity() const {
    if (samples_.size() < 2) return {};
    const Sample& last = samples_.back();
    const Sample* first = nullptr;
    // Finds the oldest sample inside the window. If the finger rested longer than that before
    // lifting, only the release sample qualifies and the speed is zero.
    for (const Sample& s : samples_)
        if (last.ms - s.ms <= kVelocityWindowMs) { first = &s; break; }
    if (!first || last.ms <= first->ms) return {};
    return (last.at - first->at) / (last.ms - first->ms);
}

// --- motion ---

void TouchScroll::settle(QPointF velocity, bool dragged) {
    const double t0 = now();
    const double slope = startSlope(easing_);
    for (int a = 0; a < 2; ++a) {
        motion_[a].clear();
        if (!scrolls(a)) continue;
        const double from = on(exact_, a);
        const double lo = minPos(a), hi = 0;
        // Chains a segment to the previous one in both time and position; a segment that would go
        // nowhere is left out.
        auto add = [&](double to, double ms) {
            const double start = motion_[a].empty() ? t0 : motion_[a].back().startMs + motion_[a].back().durationMs;
            const double begin = motion_[a].empty() ? from : motion_[a].back().to;
            if (to != begin) motion_[a].push_back({begin, to, start, ms});
        };
        if (from > hi || from < lo) { // held back past an end: spring back
            add(std::clamp(from, lo, hi), kSpringMs);
            continue;
        }
        // Stick-touch off: the content may still be behind the finger.
        const double base = dragged && !stickTouch_ ? std::clamp(on(followGoal_, a), lo, hi) : from;
        const double v = on(velocity, a);
        if (std::abs(v) < kMinFlickSpeed) {
            add(base, kSpringMs);
            continue;
        }
        // A curve starts at distance times slope over duration, so this distance makes the glide
        // begin at speed v. The strong ease-out has a slope of about 5, so 1 unit per ms glides
        // about 200 units.
        const double target = base + v * kGlideMs / slope;
        if (target >= lo && target <= hi) {
            add(target, kGlideMs);
            continue;
        }
        // The glide would pass an end: overshoot a little, then spring back.
        const double end = std::clamp(target, lo, hi);
        // For a 960 window the overshoot is a quarter of the excess, at most 80. From -100 with a
        // target of 200 and an end at 0, the content goes to 50 in half the glide time, then
        // springs back to 0.
        const double room = (a ? maskH_ : maskW_) / 12;
        const double over = end + (target > hi ? 1 : -1) * std::min(std::abs(target - end) / 4, room);
        const double share = std::clamp(std::abs(over - from) / std::abs(target - from), 0.15, 1.0);
        add(over, kGlideMs * share);
        add(end, kSpringMs);
    }
    if (isMoving()) startFrames();
}

// Leaves the content at its current spot. A remaining blur keeps the ticks running until step()
// has faded it out.
void TouchScroll::stopMotion() {
    motion_[0].clear();
    motion_[1].clear();
    speed_ = 0;
    stopFramesWhenIdle();
}

void TouchScroll::finishMotion() {
    QPointF p = exact_;
    for (int a = 0; a < 2; ++a)
        if (!motion_[a].empty()) on(p, a) = motion_[a].back().to;
    // If nothing was moving, nothing is placed, so a position given to the content by others is
    // not overwritten.
    const bool moved = !motion_[0].empty() || !motion_[1].empty();
    motion_[0].clear();
    motion_[1].clear();
    if (moved) place(p);
    speed_ = 0;
    clearBlur();
    stopFramesWhenIdle();
}

void TouchScroll::startFrames() {
    if (framesOn_) return;
    framesOn_ = true;
    frameCount_ = 0;
    // The first step measures its time and distance from here, not from an earlier motion.
    lastStepMs_ = now();
    lastStepAt_ = exact_;
    addListener(EventType::EnterFrame, {this, "touchStep"}, [this](Event&) { step(); });
}

void TouchScroll::stopFramesWhenIdle() {
    // Each condition is something step() still has to work on; step() checks again at its end, so
    // the listener goes away by itself.
    if (!framesOn_ || tracking_ || isMoving() || blurAmount_ > 0) return;
    framesOn_ = false;
    removeListener(EventType::EnterFrame, {this, "touchStep"});
}

void TouchScroll::step() {
    if (++frameCount_ % animationInterval_ != 0) return;
    const double t = now();
    const double dt = t - lastStepMs_;
    QPointF p = exact_;
    if (tracking_ && dragging_ && !stickTouch_) {
        // The share depends on elapsed time, not on the tick count: 40 ms close half the gap and
        // 80 ms three quarters, in one step or two.
        const double k = dt > 0 ? 1 - std::pow(0.5, dt / kFollowHalfLifeMs) : 0;
        p += (followGoal_ - p) * k;
        for (int a = 0; a < 2; ++a)
            if (std::abs(on(followGoal_, a) - on(p, a)) < 0.25) on(p, a) = on(followGoal_, a);
    }
    for (int a = 0; a < 2; ++a) {
        auto& segs = motion_[a];
        // A late tick may pass several segments, so finished ones are dropped until one is still
        // under way at this time. The end value is copied before the erase, which invalidates s.
        while (!segs.empty()) {
            const Segment& s = segs.front();
            const double f = s.durationMs > 0 ? (t - s.startMs) / s.durationMs : 1;
            if (f >= 1) {
                on(p, a) = s.to;
                segs.erase(segs.begin());
                continue;
            }
            on(p, a) = s.from + (s.to - s.from) * ease(easing_, f);
            break;
        }
    }
    if (p != exact_) place(p);

    // Measured from positions, so drags and glides are covered alike. With no time passed, the
    // last speed stands.
    if (dt > 0) speed_ = std::hypot(p.x() - lastStepAt_.x(), p.y() - lastStepAt_.y()) / dt;
    lastStepMs_ = t;
    lastStepAt_ = p;

    if (blurEffect_ && content_) {
        // Converts units per ms to units per 60th of a second: 1 becomes about 16.7. When the
        // motion stops, a less-blur speed of 15 takes that to about 14.2 on the next step.
        const double wanted = std::min(kMaxBlur, speed_ * 1000.0 / 60.0);
        blurAmount_ = std::max(wanted, blurAmount_ * (1 - lessBlurSpeed_ / 100));
        if (blurAmount_ < 0.5) clearBlur();
        else
            content_->setBlur(Blur{scrolls(0) ? blurAmount_ : 0, scrolls(1) ? blurAmount_ : 0, 1});
    }
    stopFramesWhenIdle();
}

} // namespace stage
