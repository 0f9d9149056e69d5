#pragma once
// Tweens of display properties over a duration in seconds, advanced on every frame tick from
// the clock's time. A tween started on a property of an object replaces any running tween of
// that property on that object (the old one stops where it is, without its completion), and
// starts from the property's value at that moment, at the clock's now. At or past its end a
// tween sets the exact end value, then runs its completion (which may start tweens). Tweens of
// an object that no longer exists are dropped silently.
//
// Curves (each maps 0 to 0 and 1 to 1 exactly): Linear t; Regular quadratic in-out;
// EaseIn t^3; EaseOut 1 - (1 - t)^3; StrongOut 1 - (1 - t)^5; Default 1 - (1 - t)^2.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace stage {

class DisplayObject;

enum class Transition {
    Default,   // the facility's own curve, used when none is named
    Linear,    // "linear"
    Regular,   // "regular"
    EaseIn,    // "easeIn"
    EaseOut,   // "easeOut"
    StrongOut, // strong ease-out: 1 - (1 - t)^5
};
// Progress (0..1, may overshoot for none of these) at elapsed fraction t in [0, 1].
double ease(Transition tr, double t);
Transition transitionByName(const QString& name); // unknown names give Default

enum class Property { X, Y, ScaleX, ScaleY, Rotation, Alpha };
double getProperty(const DisplayObject& o, Property p);
void setProperty(DisplayObject& o, Property p, double v);

class Tweens {
public:
    // Starts a tween of one property from its current value to `to`. A duration of 0 sets the
    // value at once (and runs the completion at once).
    void to(const std::shared_ptr<DisplayObject>& obj, Property p, double to, double seconds,
            Transition tr, std::function<void()> onComplete = {});
    // Stops every tween of the object where it is; no completions run.
    void halt(const DisplayObject* obj);
    bool isTweening(const DisplayObject* obj) const;
    bool isTweening(const DisplayObject* obj, Property p) const;
    void clear();

    // Called on each frame tick with the clock's time (ms).
    void update(double nowMs);

private:
    struct Running {
        std::weak_ptr<DisplayObject> obj;
        const DisplayObject* key;
        Property prop;
        double from, to, startMs, durationMs;
        Transition tr;
        std::function<void()> onComplete;
        bool done = false;
    };
    void compact();
    std::vector<Running> running_;
    double lastNow_ = 0;
    int updating_ = 0; // update() under way: finished tweens are only marked
};

} // namespace stage
