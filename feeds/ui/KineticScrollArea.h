#pragma once
// A kinetic scroll area: an invisible rectangle placed over another part of the same parent, its
// item. The area clips the item to its rectangle (a mask directly above the item) and lets the
// user drag the item along one axis or both, with resistance beyond the ends, momentum after the
// release on an 8.3 ms timer of the runtime clock, a spring back onto the end that was passed,
// and one thumb per axis (KineticScrollThumb) placed directly below the area.
//
// The host places the area over the item with the item's position equal to the area's, sets
// `type` (the axes) and then `item`, once. While the area is on the stage it hears every press
// on the stage: a press stops the momentum, and one inside the area's rectangle starts a drag
// that ends at the next release anywhere.
//
// For one axis: p is the item's position, z its zero position (where it stood when `item` was
// set), S its current measured length, A the area's length, and e the end position, where the
// item's far edge meets the area's far edge: z - (S - A) for an item drawn from its origin on.
// The item lies beyond its start when p > z and beyond its end when p < e. The end is taken from
// the far edge rather than from the length, so a part of the item drawn above its origin (the
// scores list's title tab, far out of view) does not let the list scroll on past its last row
// into an empty window. An item shorter than the area has its end on its zero position, so it
// always comes to rest there.
//
// Four classes of this kind exist; they differ only in their names and their thumbs' squeeze
// factor (kinds()).

#include "stage/Clip.h"
#include "stage/Timer.h"

#include <QPointF>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace stage {
class Shape;
class SymbolLibrary;
class Stage;
}

namespace feeds {

class KineticScrollThumb;

// A value the area cannot take; what() is the message.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class KineticScrollArea : public stage::Clip {
public:
    static constexpr int VERTICAL = 1;
    static constexpr int HORIZONTAL = 2;
    static constexpr int START = 1; // stress: beyond the start
    static constexpr int END = 2;   // stress: beyond the end
    static constexpr double END_PAD = 0;
    static constexpr double MOMENTUM_DEFAULT = 0.276;
    static constexpr double MOMENTUM_HASTE = 1.84;
    static constexpr double MOMENTUM_CHUNK = 20;
    static constexpr double kResistance = 0.5;
    static constexpr double kReleaseThreshold = 3;
    static constexpr double kStopThreshold = 0.1;
    static constexpr double kMomentumMs = 8.3;

    // One area class and its thumb class.
    struct Kind {
        const char* area;
        const char* thumb;
        double scrunchFactor;
    };
    static const std::array<Kind, 4>& kinds();
    static void registerKinds(stage::SymbolLibrary& symbols);

    explicit KineticScrollArea(const Kind& kind);
    ~KineticScrollArea() override;

    const Kind& kind() const { return kind_; }

    // The axes, as flags: 1, 2 or 3. Any other value throws ArgumentError and changes nothing.
    int type() const { return type_; }
    void setType(int t);

    // The part scrolled: a child of the area's parent, given by its instance name or directly.
    // A name under which the parent has no part, or a part that is not its child, throws
    // ArgumentError ("NAME is not a valid DisplayObject") and changes nothing. The item is set
    // once: a later setting changes nothing.
    stage::DisplayObjectPtr item() const { return item_; }
    void setItem(const QString& name);
    void setItem(const stage::DisplayObjectPtr& part);

    QPointF zero() const { return zero_; }
    double areaWidth() const { return w_; }
    double areaHeight() const { return h_; }

    // One axis's numbers at this moment (axis: VERTICAL or HORIZONTAL).
    struct Axis {
        double p = 0, z = 0, S = 0, A = 0;
        double far = 0;       // the item's far edge, from its position
        double range() const; // how far the item can move from z: never below 0
        double end() const { return z - range(); }
    };
    Axis axis(int flag) const;
    // START, END or 0, from the item's current position.
    int stress(int flag) const;

    std::shared_ptr<KineticScrollThumb> thumbV() const { return _thumbV; }
    std::shared_ptr<KineticScrollThumb> thumbH() const { return _thumbH; }
    std::shared_ptr<stage::Shape> mask() const { return _mask; }

    bool dragging() const { return dragging_; }
    bool coasting(int flag) const;
    double velocity(int flag) const { return motion(flag).v; }
    int releaseSign(int flag) const { return motion(flag).sign; }
    bool listeningForPresses() const { return pressStage_ != nullptr; }

protected:
    void setUp() override;

private:
    struct Motion {
        double v = 0;
        int sign = 0;
        std::unique_ptr<stage::IntervalTimer> timer;
    };
    Motion& motion(int flag) { return flag == HORIZONTAL ? motionX_ : motionY_; }
    const Motion& motion(int flag) const { return flag == HORIZONTAL ? motionX_ : motionY_; }
    bool enabled(int flag) const { return (type_ & flag) != 0; }

    void onStagePress(stage::Event& e);
    bool pressReachesArea(const stage::Event& e) const;
    void dragStep();
    void release();
    void momentumTick(int flag);
    void stopMomentum();
    void endDrag();
    void moveItem(int flag, double position); // itemX / itemY: the thumb shows the move
    void placeItem(int flag, double position); // no thumb
    double itemPos(int flag) const;

    void listenOnStage();
    void stopListeningOnStage();
    bool pressStageAlive() const;

    Kind kind_;
    int type_ = VERTICAL;
    double w_ = 0, h_ = 0;
    stage::DisplayObjectPtr item_;
    QPointF zero_;
    std::shared_ptr<stage::Shape> _mask;
    std::shared_ptr<KineticScrollThumb> _thumbV, _thumbH;

    bool dragging_ = false;
    QPointF down_, start_;
    std::vector<QPointF> moves_; // the last two displacements of the drag
    Motion motionX_, motionY_;

    // The stage whose presses the area hears (held like TouchScroll holds its tracked stage).
    stage::Stage* pressStage_ = nullptr;
    std::weak_ptr<stage::DisplayObject> pressStageRef_;
    bool pressStageOwned_ = false;
};

} // namespace feeds
