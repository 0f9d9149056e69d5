/*
 * Shows one content object through a window, leaving the movement to a touch scroller and drawing
 * two thin indicator bars over it. Scroll positions are not stored here: they are read back from
 * the content's own x and y, and the ranges come from the scroller. Setters that change size,
 * content or policy end in update(), which also runs on each EnterFrame while the pane is on the
 * stage, so movement made by the scroller reaches the bars. In the two-element arrays index 0 is
 * horizontal and 1 vertical.
 */
#include "stage/ScrollPane.h"

#include "stage/Shape.h"
#include "stage/TouchScroll.h"

#include <algorithm>

namespace stage {

namespace {

constexpr double kBarInset = 3;
constexpr double kMinThumb = 40;
constexpr quint32 kBarColour = 0x1d2633;
constexpr double kBarAlpha = 0.35;

} // namespace

ScrollPane::ScrollPane() {
    scroller_ = std::make_shared<TouchScroll>();
    scroller_->setName(QStringLiteral("scroller"));
    scroller_->setTouchScrolling(false);
    scroller_->setMouseScrolling(true);
    addChild(scroller_);
    // The bars only show the content's place; presses go through them to the content.
    auto bars = std::make_shared<Container>();
    bars->setName(QStringLiteral("bars"));
    bars->setMouseEnabled(false);
    addChild(bars);
    const char* names[2] = {"horizontalScrollBar", "verticalScrollBar"};
    for (int a = 0; a < 2; ++a) {
        bars_[a] = std::make_shared<Shape>();
        bars_[a]->setName(QLatin1String(names[a]));
        bars_[a]->setVisible(false);
        bars->addChild(bars_[a]);
    }
    // Hands the default size to the scroller; it must follow the creation of the bars, because
    // setSize ends in update(), which uses both of them.
    setSize(w_, h_);
    addListener(EventType::AddedToStage, {this, "paneOnStage"}, [this](Event&) {
        addListener(EventType::EnterFrame, {this, "paneFrame"}, [this](Event&) { update(); });
        update();
    });
    addListener(EventType::RemovedFromStage, {this, "paneOffStage"},
                [this](Event&) { removeListener(EventType::EnterFrame, {this, "paneFrame"}); });
}

ScrollPane::~ScrollPane() = default;

void ScrollPane::setSize(double w, double h) {
    w_ = std::max(0.0, w);
    h_ = std::max(0.0, h);
    scroller_->setMaskWidth(w_);
    scroller_->setMaskHeight(h_);
    update();
}

void ScrollPane::setSource(const DisplayObjectPtr& content) {
    source_ = content;
    scroller_->setContent(content);
    update();
}

void ScrollPane::setScrollDrag(bool on) {
    drag_ = on;
    scroller_->setTouchScrolling(on);
}

void ScrollPane::setVerticalScrollPolicy(ScrollPolicy p) {
    policy_[1] = p;
    update();
}

void ScrollPane::setHorizontalScrollPolicy(ScrollPolicy p) {
    policy_[0] = p;
    update();
}

// Scrolling moves the content to negative coordinates, so y = -30 reads as 30. Content pulled
// below its top, say y = 12, reads as 0.
double ScrollPane::verticalScrollPosition() const { return source_ ? std::max(0.0, -source_->y()) : 0; }
double ScrollPane::horizontalScrollPosition() const { return source_ ? std::max(0.0, -source_->x()) : 0; }
double ScrollPane::maxVerticalScrollPosition() const { return scroller_->scrollRange(1); }
double ScrollPane::maxHorizontalScrollPosition() const { return scroller_->scrollRange(0); }

void ScrollPane::setVerticalScrollPosition(double units) {
    const double range = maxVerticalScrollPosition();
    // The scroller takes a percentage of the range: 50 units of a range of 200 is 25. With no
    // range the division is skipped and the content goes to 0.
    scroller_->setVerticalScrollPercent(range > 0 ? units / range * 100 : 0);
    update();
}

bool ScrollPane::barShown(int axis) const { return bars_[axis & 1]->visible(); }

void ScrollPane::update() {
    const double range[2] = {maxHorizontalScrollPosition(), maxVerticalScrollPosition()};
    // A content as wide as the window drags up and down only, so a finger that wanders sideways
    // does not pull it off its column.
    const auto orientation = range[0] > 0 ? TouchScroll::Orientation::Both : TouchScroll::Orientation::Vertical;
    // A drag in progress keeps the axes it began with; a later update() makes the change once the
    // finger is up.
    if (scroller_->orientation() != orientation && !scroller_->isDragging()) scroller_->setOrientation(orientation);
    for (int a = 0; a < 2; ++a) {
        const bool shown = policy_[a] == ScrollPolicy::On || (policy_[a] == ScrollPolicy::Auto && range[a] > 0);
        bars_[a]->setVisible(shown);
        if (shown) drawBar(a);
    }
}

void ScrollPane::drawBar(int axis) {
    const double length = axis ? h_ : w_;
    const double range = axis ? maxVerticalScrollPosition() : maxHorizontalScrollPosition();
    const double at = axis ? verticalScrollPosition() : horizontalScrollPosition();
    const double track = std::max(0.0, length - 2 * kBarInset - kBarThickness);
    // The thumb's share of the track is the window's share of the content: length 200 and range
    // 200 give a track of 188 and a thumb of 94. Taking the smaller of kMinThumb and track keeps
    // the clamp's lower bound from passing its upper one in a very short pane.
    const double thumb = range > 0 ? std::clamp(track * length / (length + range), std::min(kMinThumb, track), track) : track;
    const double offset = range > 0 ? (track - thumb) * std::clamp(at / range, 0.0, 1.0) : 0;
    const QRectF r = axis ? QRectF(w_ - kBarInset - kBarThickness, kBarInset + offset, kBarThickness, thumb)
                          : QRectF(kBarInset + offset, h_ - kBarInset - kBarThickness, thumb, kBarThickness);
    // graphics() marks the tree changed, so an unmoved bar returns before that call instead of
    // causing a change on each frame.
    if (r == drawnBar_[axis]) return;
    drawnBar_[axis] = r;
    Graphics& g = bars_[axis]->graphics();
    g.clear();
    g.beginFill(kBarColour, kBarAlpha);
    g.drawRoundRect(r.x(), r.y(), r.width(), r.height(), kBarThickness, kBarThickness);
    g.endFill();
}

} // namespace stage
