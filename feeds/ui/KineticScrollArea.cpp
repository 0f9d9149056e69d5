/*
 * Turns stage presses, pointer positions read once a frame and timer ticks into positions of one
 * item, and shows drags and momentum on the thumbs. A press stops both timers and stores an
 * anchor; each frame places the item from that anchor and keeps the displacement; the release
 * averages the kept displacements into the speed that momentumTick() wears down. These steps take
 * the limits anew from axis(), so an item that changes size gets its current ends. setUp() must
 * have measured the window and setType() chosen the axes before setItem(), which builds the mask
 * and thumbs from both.
 */
#include "feeds/ui/KineticScrollArea.h"

#include "feeds/ui/KineticScrollThumb.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"

#include <cmath>

namespace feeds {

namespace {

int signOf(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

double on(QPointF p, int flag) { return flag == KineticScrollArea::HORIZONTAL ? p.x() : p.y(); }

} // namespace

const std::array<KineticScrollArea::Kind, 4>& KineticScrollArea::kinds() {
    static const std::array<Kind, 4> all{{
        {"scoresMLBarea", "scoresMLBthumb", 1},
        {"IOSScrollAreaLADpr", "IOSScrollThumbLADpr", 1},
        {"IOSScrollAreaMLB", "IOSScrollThumbMLB", 0.7},
        {"IOSScrollAreaNBAst", "IOSScrollThumbNBAst", 0.7},
    }};
    return all;
}

void KineticScrollArea::registerKinds(stage::SymbolLibrary& symbols) {
    // Each factory keeps a reference to its row, which stays valid because kinds() hands out a
    // function-local static.
    for (const Kind& k : kinds())
        symbols.registerClass(QLatin1String(k.area), [&k] { return std::make_shared<KineticScrollArea>(k); });
}

KineticScrollArea::KineticScrollArea(const Kind& kind) : kind_(kind) {
    // Own listeners die with the object, so they may hold it by its address.
    addListener(stage::EventType::AddedToStage, {this, "areaOnStage"}, [this](stage::Event&) { listenOnStage(); });
    addListener(stage::EventType::RemovedFromStage, {this, "areaOffStage"}, [this](stage::Event&) {
        endDrag();
        stopMomentum();
        stopListeningOnStage();
    });
}

KineticScrollArea::~KineticScrollArea() {
    // The stage keeps no handler of an area that is gone.
    stopListeningOnStage();
}

void KineticScrollArea::setUp() {
    // The designer sized the area by scaling it; its measured size is the window from now on.
    const QRectF placed = bounds(parent());
    w_ = placed.width();
    h_ = placed.height();
    // The scale is reset only after measuring: a placeholder 100 wide under scale 3 gives w_ =
    // 300, then is made 300 wide itself at scale 1. pressReachesArea() maps w_ and h_ as the
    // area's own units, so a scale left in place would count twice.
    setScaleX(1);
    setScaleY(1);
    if (auto placeholder = childAt(0)) {
        placeholder->setWidth(w_);
        placeholder->setHeight(h_);
        placeholder->setVisible(false);
    }
}

void KineticScrollArea::setType(int t) {
    if (t < 1 || t > 3)
        throw ArgumentError("Type must be 1, 2, or 1 | 2 (eg. 3)");
    type_ = t;
}

void KineticScrollArea::setItem(const QString& name) {
    stage::DisplayObjectPtr part = parent() ? parent()->childByName(name) : nullptr;
    if (!part)
        throw ArgumentError((name + QStringLiteral(" is not a valid DisplayObject")).toStdString());
    setItem(part);
}

void KineticScrollArea::setItem(const stage::DisplayObjectPtr& part) {
    // The item has to be a sibling: its positions are compared with the area's, and the mask is
    // inserted at its index in the same parent.
    if (!part || !parent() || part->parent() != parent() || part.get() == this)
        throw ArgumentError(((part ? part->name() : QStringLiteral("null")) + QStringLiteral(" is not a valid DisplayObject"))
                                .toStdString());
    if (item_)
        return;
    stage::Container* host = parent();
    // Stored before the thumbs are made, because their constructor sizes them from axis(), which
    // reports a length of 0 while there is no item.
    item_ = part;
    zero_ = QPointF(part->x(), part->y());

    _mask = std::make_shared<stage::Shape>();
    _mask->setName(QStringLiteral("_mask"));
    auto& g = _mask->graphics();
    g.beginFill(0x00FF00);
    g.drawRect(0, 0, w_, h_);
    g.endFill();
    _mask->setPosition(x(), y());
    host->addChildAt(_mask, host->childIndex(part.get()) + 1);
    part->setMask(_mask);

    // Each thumb goes to the area's own place, so the order ends: horizontal, vertical, area.
    if (enabled(HORIZONTAL)) {
        _thumbH = std::make_shared<KineticScrollThumb>(*this, HORIZONTAL, kind_.scrunchFactor);
        _thumbH->setName(QStringLiteral("_thumbH"));
        _thumbH->setClassName(QLatin1String(kind_.thumb));
        host->addChildAt(_thumbH, host->childIndex(this));
    }
    if (enabled(VERTICAL)) {
        _thumbV = std::make_shared<KineticScrollThumb>(*this, VERTICAL, kind_.scrunchFactor);
        _thumbV->setName(QStringLiteral("_thumbV"));
        _thumbV->setClassName(QLatin1String(kind_.thumb));
        host->addChildAt(_thumbV, host->childIndex(this));
    }
}

// With far = 900 and A = 300 the range is 600, so a zero of 40 puts end() at -560; with far = 200
// the range is 0.
double KineticScrollArea::Axis::range() const {
    // An item shorter than the area ends where it starts: it has nowhere to go but its zero.
    return std::max(0.0, far - A);
}

KineticScrollArea::Axis KineticScrollArea::axis(int flag) const {
    Axis a;
    a.A = flag == HORIZONTAL ? w_ : h_;
    a.z = on(zero_, flag);
    if (item_) {
        a.p = itemPos(flag);
        const QRectF b = item_->bounds(item_->parent());
        a.S = flag == HORIZONTAL ? b.width() : b.height();
        // Taking p away keeps far the same while the item scrolls: a right edge at 500 with p =
        // -100 gives 600, and so does 400 with p = -200. Null bounds leave far at 0, hence no
        // travel.
        if (!b.isNull())
            a.far = (flag == HORIZONTAL ? b.right() : b.bottom()) - a.p;
    }
    return a;
}

int KineticScrollArea::stress(int flag) const {
    if (!item_)
        return 0;
    const Axis a = axis(flag);
    if (a.p > a.z)
        return START;
    if (a.p < a.end())
        return END;
    return 0;
}

bool KineticScrollArea::coasting(int flag) const {
    const Motion& m = motion(flag);
    return m.timer && m.timer->running();
}

double KineticScrollArea::itemPos(int flag) const { return flag == HORIZONTAL ? item_->x() : item_->y(); }

void KineticScrollArea::placeItem(int flag, double position) {
    if (flag == HORIZONTAL)
        item_->setX(position);
    else
        item_->setY(position);
}

void KineticScrollArea::moveItem(int flag, double position) {
    // Placed first, since axis() below and the thumb's setPercent() both read the item's current
    // position.
    placeItem(flag, position);
    const auto& thumb = flag == HORIZONTAL ? _thumbH : _thumbV;
    if (!thumb)
        return;
    const Axis a = axis(flag);
    // With z = 0 and a range of 600, p = -150 gives 0.25, p = 30 gives -0.05 and p = -630 gives
    // 1.05. For a range of 0 the values -1 and 2 need only fall outside 0 to 1, as setPercent()
    // takes the overshoot from the positions.
    const double divisor = a.range() + END_PAD;
    double q;
    if (divisor > 0)
        q = (a.z - a.p) / divisor;
    else // content that fits: only the side it was pulled to counts
        q = a.p > a.z ? -1 : a.p < a.z ? 2 : 0;
    thumb->setPercent(q);
}

// --- presses ---

void KineticScrollArea::listenOnStage() {
    stage::Stage* s = stage();
    if (!s || s == pressStage_)
        return;
    stopListeningOnStage();
    pressStage_ = s;
    pressStageRef_ = s->weak_from_this();
    // A stage that no shared_ptr owns yields an expired reference from the start. The flag tells
    // it apart from an owned stage that has since died, which must not be touched.
    pressStageOwned_ = !pressStageRef_.expired();
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    s->addListener(stage::EventType::Press, {this, "areaPress"}, [weak](stage::Event& e) {
        if (auto self = weak.lock())
            static_cast<KineticScrollArea*>(self.get())->onStagePress(e);
    });
}

bool KineticScrollArea::pressStageAlive() const {
    return pressStage_ && (!pressStageOwned_ || !pressStageRef_.expired());
}

void KineticScrollArea::stopListeningOnStage() {
    if (pressStageAlive()) {
        pressStage_->removeListener(stage::EventType::Press, {this, "areaPress"});
        pressStage_->removeListener(stage::EventType::Release, {this, "areaRelease"});
    }
    pressStage_ = nullptr;
    pressStageRef_.reset();
}

// A press on a part that lies over the page from outside it (an options panel, its dimming
// layer) is that part's: the list hidden beneath must not follow it.
bool KineticScrollArea::pressReachesArea(const stage::Event& e) const {
    const QRectF window = stageTransform().mapRect(QRectF(0, 0, w_, h_));
    if (!window.contains(e.stagePos))
        return false;
    const stage::DisplayObject* target = e.target;
    const stage::Container* host = parent();
    if (!target || target == pressStage_ || !host)
        return true;
    return target == host || host->contains(target);
}

void KineticScrollArea::onStagePress(stage::Event& e) {
    stopMomentum();
    if (!item_)
        return;
    // Done before start_ is taken below, so a drag that follows counts from the zero position and
    // not from the overshoot.
    for (int flag : {HORIZONTAL, VERTICAL})
        if (stress(flag) == START)
            placeItem(flag, on(zero_, flag));
    endDrag();
    motionX_.sign = motionY_.sign = 0;
    // The zero entry makes a release before the first frame give speed 0, and one after a single
    // frame of 12 give (12 + 0) / 2 = 6.
    moves_.assign(1, QPointF(0, 0));
    if (!pressReachesArea(e) || !pressStageAlive())
        return;
    down_ = e.stagePos;
    // When the item's zero equals the area's position the last two terms cancel: item at -120,
    // area and zero at 40 give -120, the item's own position.
    start_ = QPointF(item_->x(), item_->y()) - QPointF(x(), y()) + zero_;
    dragging_ = true;
    addListener(stage::EventType::EnterFrame, {this, "areaDrag"}, [this](stage::Event&) { dragStep(); });
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    pressStage_->addListener(stage::EventType::Release, {this, "areaRelease"}, [weak](stage::Event&) {
        if (auto self = weak.lock())
            static_cast<KineticScrollArea*>(self.get())->release();
    });
}

void KineticScrollArea::endDrag() {
    if (!dragging_)
        return;
    dragging_ = false;
    removeListener(stage::EventType::EnterFrame, {this, "areaDrag"});
    if (pressStageAlive())
        pressStage_->removeListener(stage::EventType::Release, {this, "areaRelease"});
}

void KineticScrollArea::dragStep() {
    if (!item_ || !pressStageAlive())
        return;
    const QPointF pointer = pressStage_->pointer();
    QPointF target = start_;
    QPointF move;
    for (int flag : {HORIZONTAL, VERTICAL}) {
        if (!enabled(flag))
            continue;
        const Axis a = axis(flag);
        double d = on(pointer, flag) - on(down_, flag);
        // The overshoot is the one left by the previous frame, so a held pointer settles
        // gradually: pulled 40 past the start from zero, the item goes to 40, 20, 30, 25 and on
        // towards 26.7, two thirds of the pull.
        if (a.p > a.z)
            d -= (a.p - a.z) * kResistance;
        else if (a.p < a.end())
            d -= (a.p - a.end()) * kResistance;
        const double to = on(start_, flag) + d;
        (flag == HORIZONTAL ? target.rx() : target.ry()) = to;
        (flag == HORIZONTAL ? move.rx() : move.ry()) = to - a.p;
    }
    moves_.push_back(move);
    if (moves_.size() > 2)
        moves_.erase(moves_.begin());
    for (int flag : {HORIZONTAL, VERTICAL})
        if (enabled(flag))
            moveItem(flag, on(target, flag));
}

void KineticScrollArea::release() {
    endDrag();
    if (!item_)
        return;
    for (int flag : {HORIZONTAL, VERTICAL}) {
        if (!enabled(flag))
            continue;
        const size_t n = moves_.size();
        double r = n >= 2 ? (on(moves_[n - 1], flag) + on(moves_[n - 2], flag)) / 2 : n == 1 ? on(moves_[0], flag) : 0;
        if (std::abs(r) < kReleaseThreshold)
            r = 0;
        if (stress(flag) != 0)
            r /= 2;
        Motion& m = motion(flag);
        m.v = r;
        m.sign = signOf(r);
        if (!m.timer)
            m.timer = std::make_unique<stage::IntervalTimer>(kMomentumMs, [this, flag] { momentumTick(flag); });
        // Started even at speed 0, because only the ticks bring back an item let go beyond an end.
        // One within its range stops on the first tick.
        m.timer->start();
    }
}

void KineticScrollArea::stopMomentum() {
    for (Motion* m : {&motionX_, &motionY_})
        if (m->timer)
            m->timer->stop();
}

void KineticScrollArea::momentumTick(int flag) {
    Motion& m = motion(flag);
    if (!item_) {
        m.timer->stop();
        return;
    }
    const int sigma = stress(flag);
    const int s = m.sign;
    // In range, a speed of 10 loses 0.276 a tick and is down to 0.064 on the 36th, below the 0.1
    // at which the timer stops.
    double amt = MOMENTUM_DEFAULT * s;
    if (sigma == START) {
        amt = MOMENTUM_HASTE;
        // Only a fast outward speed is cut before the pull: 30 becomes 16.3, then 14.46 after the
        // subtraction. The pull goes on each tick until v turns back towards the range.
        if (m.v > MOMENTUM_CHUNK)
            m.v /= MOMENTUM_HASTE;
    } else if (sigma == END) {
        amt = -MOMENTUM_HASTE;
        if (m.v < -MOMENTUM_CHUNK)
            m.v /= MOMENTUM_HASTE;
    } else if (s == 0) {
        amt = 0;
        m.v = 0;
    }
    m.v -= amt;
    moveItem(flag, itemPos(flag) + m.v);
    const Axis a = axis(flag);
    // The next step is tested in advance: at p = 5 past a zero of 0 with v = -6 it would cross, so
    // the item is set on zero. A release sign of -1 means it was already thrown back, so it is not
    // caught and coasts on into the range.
    if (sigma == START && s >= 0 && a.p + m.v < a.z) {
        moveItem(flag, a.z);
        m.timer->stop();
    } else if (sigma == END && s <= 0 && a.p + m.v > a.end() - END_PAD) {
        moveItem(flag, a.end() - END_PAD);
        m.timer->stop();
    } else if (sigma == 0 && ((s > 0 && m.v <= kStopThreshold) || (s < 0 && m.v >= -kStopThreshold) || s == 0)) {
        m.timer->stop();
    }
}

} // namespace feeds
