/*
 * Turns a press, drag and release on a strip of panels into a move to a neighbouring panel or back
 * to the current one. setUp leaves one press listener in place; a press adds listeners for moves,
 * ticks and the release, and the release takes them off again. Moves shift the strip, while ticks
 * sample the pointer so that the release can weigh speed as well as distance. The panel chosen
 * there becomes the target of a tween on the strip's x, which a later press or place() halts.
 */
#include "stage/SwipePager.h"

#include "stage/Clock.h"
#include "stage/Container.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stage {

namespace {

// The drag's horizontal range, relative to bounds x: wide enough to be no limit in practice.
constexpr double kDragLeft = -99999;
constexpr double kDragSpan = 9999999;

// Listeners are removed by the same pair of pager and name they were added under.
const char* const kPress = "_mouseDownHandler";
const char* const kTick = "_enterFrameHandler";
const char* const kRelease = "_mouseUpHandler";
const char* const kMove = "dragMove";

} // namespace

SwipePager::~SwipePager() {
    if (!stage::Runtime::exists())
        return;
    // The listeners capture a bare this, so one left behind would call into a destroyed pager. The
    // press listener outlasts each drag and is removed separately.
    stopListening();
    if (auto source = pressSource_.lock())
        source->removeListener(stage::EventType::Press, {this, kPress});
}

void SwipePager::setUp(stage::Container& host, Config config) {
    // The host must already be owned by a shared_ptr, so its constructor is too early for this
    // call.
    host_ = std::static_pointer_cast<stage::Container>(host.shared_from_this());
    strip_ = config.strip;
    pressSource_ = config.pressSource ? config.pressSource : config.strip;
    refreshPerTick_ = std::move(config.refreshPerTick);
    snapSeconds_ = config.snapSeconds;
    snap_ = config.snap;
    _panelBounds = config.panelBounds;
    _panelCount = std::max(1, config.panelCount);
    _currentPanelIndex = 0;

    if (auto strip = config.strip) {
        strip->setPosition(_panelBounds.x(), _panelBounds.y());
        if (strip->parent() == &host)
            host.setChildIndex(strip.get(), 0);
    }
    if (auto source = pressSource_.lock())
        source->addListener(stage::EventType::Press, {this, kPress},
                            [this](stage::Event& e) { _mouseDownHandler(e); });
}

double SwipePager::restPosition(int panel) const {
    return _panelBounds.x() - panel * _panelBounds.width();
}

void SwipePager::place(double x, std::optional<double> y) {
    auto strip = strip_.lock();
    if (!strip)
        return;
    // Halted first, or a running snap would go on moving x after the placement.
    stage::Runtime::current().tweens().halt(strip.get());
    strip->setX(x);
    if (y)
        strip->setY(*y);
    for (int i = 0; i < _panelCount; ++i) {
        // An exact comparison: with bounds x 0 and width 640, -640 selects panel 1 but -640.5
        // selects none.
        if (restPosition(i) == x) {
            _currentPanelIndex = i;
            break;
        }
    }
}

quint32 SwipePager::clockReading() {
    // Unsigned subtraction at the release survives a wrap of this count: 5 read after 4294967290
    // gives 11 ms.
    return quint32(stage::Runtime::current().clock().msTimer());
}

double SwipePager::pointerX() const {
    const QPointF p = stage::Runtime::current().stage().pointer();
    if (auto host = host_.lock())
        return host->stageToLocal(p).x();
    return p.x();
}

double SwipePager::pointerX(const stage::Event& e) const {
    if (auto host = host_.lock())
        return host->stageToLocal(e.stagePos).x();
    return e.stagePos.x();
}

void SwipePager::follow(double px) {
    auto strip = strip_.lock();
    if (!strip)
        return;
    const double left = _panelBounds.x() + kDragLeft;
    // With the strip at 0 and a press at 300 the offset is -300, so a pointer at 250 puts the
    // strip at -50.
    strip->setPosition(std::clamp(px + dragOffset_, left, left + kDragSpan), _panelBounds.y());
}

void SwipePager::_mouseDownHandler(stage::Event& e) {
    auto strip = strip_.lock();
    auto host = host_.lock();
    if (!strip || !host || dragging_)
        return;
    stage::Runtime& rt = stage::Runtime::current();
    // A running snap stops for good where it has brought the strip.
    rt.tweens().halt(strip.get());

    const double px = pointerX(e);
    _x1 = _x2 = px;
    _t1 = _t2 = clockReading();

    dragging_ = true;
    dragOffset_ = strip->x() - px;
    auto stagePtr = rt.stagePtr();
    stage_ = stagePtr;
    stagePtr->addListener(stage::EventType::Move, {this, kMove},
                          [this](stage::Event& ev) { follow(pointerX(ev)); });
    stagePtr->addListener(stage::EventType::Release, {this, kRelease},
                          [this](stage::Event& ev) { _mouseUpHandler(ev); });
    host->addListener(stage::EventType::EnterFrame, {this, kTick},
                      [this](stage::Event& ev) { _enterFrameHandler(ev); });
}

void SwipePager::_enterFrameHandler(stage::Event&) {
    // The older sample must be saved before the new one overwrites it. A finger held still over
    // the last two ticks gives no speed, however fast it moved earlier.
    _x2 = _x1;
    _t2 = _t1;
    _x1 = pointerX();
    _t1 = clockReading();
    if (refreshPerTick_)
        refreshPerTick_();
}

void SwipePager::stopListening() {
    if (auto s = stage_.lock()) {
        s->removeListener(stage::EventType::Move, {this, kMove});
        s->removeListener(stage::EventType::Release, {this, kRelease});
    }
    stage_.reset();
    if (auto host = host_.lock())
        host->removeListener(stage::EventType::EnterFrame, {this, kTick});
}

void SwipePager::_mouseUpHandler(stage::Event& e) {
    if (!dragging_)
        return;
    // The strip already follows the release point: the stage moves the pointer there first.
    const double px = pointerX(e);
    dragging_ = false;
    stopListening();
    auto strip = strip_.lock();
    if (!strip)
        return;

    // Measured from the sample of the tick before the last one (the press, with fewer than two
    // ticks since it). The same millisecond as that sample: no distance is no flick, any other
    // distance an infinitely fast one.
    const double elapsed = double(quint32(clockReading() - _t2)) / 1000.0;
    const double distance = px - _x2;
    double speed = 0;
    if (elapsed > 0)
        speed = distance / elapsed;
    else if (distance != 0)
        speed = std::copysign(std::numeric_limits<double>::infinity(), distance);

    // Rightward movement leads to the previous panel. With width 640, panel 1 rests at -640:
    // release at -310 is past -320 and selects panel 0, while -330 needs a flick.
    const double x = strip->x();
    const double half = _panelBounds.width() / 2;
    const double rest = restPosition(_currentPanelIndex);
    if (_currentPanelIndex > 0 && (speed > kFlickSpeed || x > rest + half))
        --_currentPanelIndex;
    else if (_currentPanelIndex < _panelCount - 1 && (speed < -kFlickSpeed || x < rest - half))
        ++_currentPanelIndex;

    // Runs even when the index is unchanged, to bring the strip back. The index already names the
    // target, so a press during the snap measures from there.
    stage::Runtime::current().tweens().to(strip, stage::Property::X, restPosition(_currentPanelIndex),
                                          snapSeconds_, snap_);
}

} // namespace stage
