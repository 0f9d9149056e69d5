/*
 * Moves one content clip behind a fixed mask, driven by pointer events and by a frame tick. A
 * press records the start and the travel limits, moves set the content's y from them, and the
 * release turns the last tick's pointer movement into inertia. The tick handler measures that
 * movement, then coasts or springs the content while no drag is on. Entering the stage builds
 * mask, bar and listeners once; leaving it ends the scroller for good, since both flags stay set.
 */
#include "feeds/ui/IphoneScroller.h"

#include "stage/Shape.h"
#include "stage/Stage.h"

#include <algorithm>
#include <cmath>

namespace feeds {

namespace {

constexpr quint32 kMaskColour = 0xFF0033;
constexpr quint32 kBarColour = 0x888899;
constexpr double kBarAlpha = 0.5;
constexpr double kBarX = 2;
constexpr double kBarWidth = 6;
constexpr double kBarCorner = 8;

// The scroller's address keeps the handlers of several scrollers on one stage apart. Removal
// rebuilds the key, so the name must match the one used when adding.
stage::ListenerKey keyOf(const IphoneScroller* s, const char* handler) { return {s, handler}; }

} // namespace

IphoneScroller::IphoneScroller(std::shared_ptr<stage::DisplayObject> content, double widthView, double heightView)
    : content_(std::move(content)), widthView_(widthView), heightView_(heightView) {
    setClassName(QStringLiteral("IphoneScroller"));
    setName(QStringLiteral("scroller_mc"));
    if (content_)
        addChild(content_);
}

IphoneScroller::~IphoneScroller() { dropStageHandlers(); }

void IphoneScroller::onStageChanged(bool nowOnStage) {
    Clip::onStageChanged(nowOnStage);
    if (nowOnStage)
        init();
    else
        destroy();
}

void IphoneScroller::init() {
    if (initDone_ || destroyed_)
        return;
    initDone_ = true;
    // Own listeners die with the scroller, so they may hold it by its address.
    addListener(stage::EventType::Press, keyOf(this, "handleMouseDown"), [this](stage::Event& e) { handleMouseDown(e); });
    addListener(stage::EventType::EnterFrame, keyOf(this, "handleEnterFrame"),
                [this](stage::Event& e) { handleEnterFrame(e); });
    // Without this the first tick would measure its movement from (0, 0) and report a large jump.
    if (stage::Stage* s = stage())
        lastP = stageToLocal(s->pointer());
    createMask();
    createScrolls();
}

void IphoneScroller::createMask() {
    mask_mc = std::make_shared<stage::Shape>();
    mask_mc->setName(QStringLiteral("mask_mc"));
    auto& g = mask_mc->graphics();
    g.beginFill(kMaskColour, 1);
    g.drawRect(0, 0, widthView_, heightView_);
    g.endFill();
    if (content_)
        content_->setMask(mask_mc);
    // As a child of the scroller and not of the content, the mask stays put while the content
    // moves behind it.
    addChild(mask_mc);
}

void IphoneScroller::createScrolls() {
    scrollV = std::make_shared<stage::Clip>();
    scrollV->setName(QStringLiteral("scrollV"));
    // With a window 300 wide the clip stands at 290 and the bar covers 292 to 298.
    scrollV->setPosition(widthView_ - kBarInset, 0);
    barShape_ = std::make_shared<stage::Shape>();
    barShape_->setName(QStringLiteral("bar"));
    scrollV->addChild(barShape_);
    addChild(scrollV);
}

double IphoneScroller::pointerY(QPointF stagePos) const { return stageToLocal(stagePos).y(); }

bool IphoneScroller::followsPointer() const {
    auto s = handlerStage_.lock();
    return s && s->hasListener(stage::EventType::Move, keyOf(this, "handleMouseMove"));
}

void IphoneScroller::handleMouseDown(stage::Event& e) {
    stage::Stage* s = stage();
    if (destroyed_ || !s || !content_)
        return;
    // One press is followed at a time, across the whole app: while any part tracks the pointer
    // on the stage, this press is left to it.
    if (!s->hasListener(stage::EventType::Move)) {
        // The stage can outlive the scroller, so these handlers hold it weakly, unlike its own
        // listeners.
        std::weak_ptr<DisplayObject> weak = weak_from_this();
        s->addListener(stage::EventType::Move, keyOf(this, "handleMouseMove"), [weak](stage::Event& ev) {
            if (auto self = weak.lock())
                static_cast<IphoneScroller*>(self.get())->handleMouseMove(ev);
        });
        s->addListener(stage::EventType::Release, keyOf(this, "handleMouseUp"), [weak](stage::Event& ev) {
            if (auto self = weak.lock())
                static_cast<IphoneScroller*>(self.get())->handleMouseUp(ev);
        });
        handlerStage_ = s->weak_from_this();
    }
    // From here on the steps run even when another part tracks the pointer, so such a press still
    // stops the coasting.
    inertia = 0;
    firstP = QPointF(0, pointerY(e.stagePos));
    firstPanelP = QPointF(content_->x(), content_->y());
    const double y = content_->y();
    max = -y;
    // Both limits are travel from the press, not positions. With a window of 400, content of 1000
    // and y at -200, max is 200 and min is -400, which lets y run from 0 to -600. The inner
    // std::min keeps min from exceeding max for short content, which then has no free travel.
    min = std::min(-y, heightView_ - content_->height() - y);
    drawBar();
}

void IphoneScroller::drawBar() {
    auto& g = barShape_->graphics();
    g.clear();
    barLength_ = 0;
    const double h = content_->height();
    // Content with no height has no position to show.
    if (!v || !(h > 0))
        return;
    // A window of 400 over content of 1000 gives a bar of 160.
    barLength_ = heightView_ * std::max(0.0, heightView_ / h);
    g.beginFill(kBarColour, kBarAlpha);
    g.drawRoundRect(kBarX, 0, kBarWidth, barLength_, kBarCorner, kBarCorner);
    g.endFill();
}

void IphoneScroller::handleMouseMove(stage::Event& e) {
    if (!content_)
        return;
    // Travel is taken from the press point on each move, so the square root past an end is applied
    // afresh and does not build up.
    totalY = pointerY(e.stagePos) - firstP.y();
    // Once set, the flag holds until release, even if the finger returns within the threshold. The
    // first drag step covers the whole travel: at 11 units the content moves 11.
    if (v && std::abs(totalY) > scrollRatio)
        isDragging = true;
    checkIsDragging();
}

void IphoneScroller::checkIsDragging() {
    if (!isDragging)
        return;
    // Past an end the content moves by the square root of the distance past it.
    if (totalY < min)
        totalY = min - std::sqrt(min - totalY);
    // With max at 200, a travel of 300 becomes 200 + 10 = 210.
    if (totalY > max)
        totalY = max + std::sqrt(totalY - max);
    content_->setY(firstPanelP.y() + totalY);
}

void IphoneScroller::handleMouseUp(stage::Event&) {
    auto s = handlerStage_.lock();
    if (s)
        s->removeListener(stage::EventType::Move, keyOf(this, "handleMouseMove"));
    isDragging = false;
    // A tap hands over its last tick's movement too, though it never became a drag.
    if (v)
        inertia = diff.y();
    if (s)
        s->removeListener(stage::EventType::Release, keyOf(this, "handleMouseUp"));
    handlerStage_.reset();
}

void IphoneScroller::showBarAt() {
    scrollV->setAlpha(std::min(1.0, scrollV->alpha() + kBarFade));
    const double h = content_->height();
    // With 400 over 1000, y at -600 puts the bar at 240, and its length of 160 ends it exactly at
    // the window's foot.
    if (h > 0)
        scrollV->setY(heightView_ * std::min(1.0, -content_->y() / h));
}

void IphoneScroller::handleEnterFrame(stage::Event&) {
    stage::Stage* s = stage();
    if (!s || !content_)
        return;
    const QPointF p = stageToLocal(s->pointer());
    // Measured on every tick, before the early returns, because handleMouseUp takes its speed from
    // here.
    diff = p - lastP;
    lastP = p;
    if (!v)
        return;
    // Returning here keeps springs and coasting from pulling against the finger.
    if (isDragging) {
        showBarAt();
        return;
    }
    const double h = content_->height();
    double y = content_->y();
    // Top spring.
    if (y > 0) {
        // Clearing the inertia ends coasting on the first tick past the end, so the spring works
        // alone. A y of 50 goes to 40, then 32; below 1 it snaps to 0, which multiplying alone
        // would not reach.
        inertia = 0;
        y *= kSpring;
        if (y < 1)
            y = 0;
    }
    // Bottom spring.
    if (h >= heightView_ && y < heightView_ - h) {
        inertia = 0;
        // With 400 over 1000 the lowest place is -600; a y of -650 leaves a gap of 50 and moves to
        // -640.
        const double gap = (heightView_ - h) - y;
        y += gap > 1 ? kBottomPull * gap : gap;
    }
    // Short-content spring.
    if (h < heightView_ && y < 0) {
        inertia = 0;
        y *= kSpring;
        if (y > -1)
            y = 0;
    }
    // Coasting.
    if (std::abs(inertia) > 1) {
        // A speed of 20 moves the content 20, then 19, then 18.05, until it is 1 or less.
        y += inertia;
        inertia *= kFriction;
    } else {
        inertia = 0;
    }
    content_->setY(y);
    if (inertia != 0)
        showBarAt();
    else
        scrollV->setAlpha(std::max(0.0, scrollV->alpha() - kBarFade));
}

void IphoneScroller::dropStageHandlers() {
    // Uses the remembered stage, as stage() may no longer give it once the scroller is off it.
    // Repeating the call is harmless because the pointer is reset.
    if (auto s = handlerStage_.lock()) {
        s->removeListener(stage::EventType::Move, keyOf(this, "handleMouseMove"));
        s->removeListener(stage::EventType::Release, keyOf(this, "handleMouseUp"));
    }
    handlerStage_.reset();
}

void IphoneScroller::destroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    removeListener(stage::EventType::Press, keyOf(this, "handleMouseDown"));
    removeListener(stage::EventType::EnterFrame, keyOf(this, "handleEnterFrame"));
    // A press under way must not leave its handlers on the stage: they would keep every other
    // part's presses from tracking the pointer.
    dropStageHandlers();
    isDragging = false;
    inertia = 0;
}

} // namespace feeds
