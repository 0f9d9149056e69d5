/*
 * Drives the stage with real time and passes input to it. A one-millisecond timer calls beat(),
 * which advances the runtime in steps and asks for a repaint only when a change counter or the
 * overlay's revision differs from what paintEvent last recorded. Mouse events and the first touch
 * point share press, move and release, which let the overlay claim a press before the stage gets
 * it in stage units.
 */
#include "stage/HostWindow.h"

#include "stage/Clock.h"
#include "stage/DisplayObject.h"
#include "stage/Renderer.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
// Real time beyond this, in one beat, is let go (the machine slept or a debugger stopped the
// app): the clock does not race through minutes of frames to catch up.
constexpr double kMaxCatchUpMs = 500;
} // namespace

HostWindow::HostWindow(Runtime& runtime, QWidget* parent)
    : QWidget(parent), runtime_(runtime), renderer_(std::make_unique<Renderer>()) {
    // Qt no longer clears the background, so paintEvent has to cover the whole window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Without tracking, Qt sends moves only while a button is down, and the hand cursor would not
    // follow a hovering mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus); // key presses (Escape, the back button) reach the stage
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, &HostWindow::beat);
    real_.start();
    timer_.start();
}

// Defined here because the unique_ptr needs the complete Renderer type to delete it.
HostWindow::~HostWindow() = default;

QSize HostWindow::fittingSize(QSize screen, const QRect& available) {
    if (available.isEmpty()) return screen;
    // Room for the window frame and title bar.
    const double fit = std::min({1.0, (available.width() - 16.0) / screen.width(),
                                 (available.height() - 64.0) / screen.height()});
    // A 1080 x 1920 screen in 1920 x 1040 available gives min(1, 1.76, 0.508), so 549 x 976. An
    // area smaller than the margins gives no usable factor and leaves the size unscaled.
    if (fit >= 1 || fit <= 0) return screen;
    return {int(std::lround(screen.width() * fit)), int(std::lround(screen.height() * fit))};
}

QTransform HostWindow::stageToWindow() const {
    const Stage& s = runtime_.stage();
    QTransform t;
    // Qt applies the later call first: a point is scaled, then shifted by the origin in window
    // pixels.
    t.translate(s.stageOrigin().x(), s.stageOrigin().y());
    t.scale(s.scale(), s.scale());
    return t;
}

QRect HostWindow::stageRectToWindow(const QRectF& stageRect) const {
    // Rounds outwards, so the whole stage rectangle stays covered.
    return stageToWindow().mapRect(stageRect).toAlignedRect();
}

QPointF HostWindow::toStage(QPointF windowPoint) const {
    return runtime_.stage().screenToStage(windowPoint);
}

void HostWindow::beat() {
    const double now = double(real_.nsecsElapsed()) / 1e6;
    double due = now - clockedMs_;
    // Stored before the cap below, so the excess is dropped for good: after a 3000 ms gap the
    // clock moves 500 ms.
    clockedMs_ = now;
    due = std::min(due, kMaxCatchUpMs);
    // Frame-sized steps, so that time-driven parts see every tick at its own moment.
    while (due > 0 && !runtime_.stage().exitCode()) {
        // At 25 frames a second, 100 ms runs as 40, 40 and 20. The rate and the exit code are read
        // again before each step.
        const double step = std::min(due, 1000.0 / runtime_.clock().frameRate());
        runtime_.advance(step);
        due -= step;
    }
    const quint64 overlayNow = overlay_.revision ? overlay_.revision() : 0;
    if (DisplayObject::changeCounter() != painted_ || overlayNow != overlayPainted_) update();
}

void HostWindow::paintEvent(QPaintEvent*) {
    // Both counters are read before drawing, so a change made while drawing still causes another
    // repaint.
    painted_ = DisplayObject::changeCounter();
    overlayPainted_ = overlay_.revision ? overlay_.revision() : 0;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer_->renderScreen(p, runtime_.stage());
    if (overlay_.paint) {
        p.resetTransform();
        overlay_.paint(p, rect());
    }
}

void HostWindow::resizeEvent(QResizeEvent*) {
    runtime_.stage().setScreenSize(size());
    // Emitted after the stage has its new size, so slots that call stageRectToWindow get the new
    // mapping.
    emit stageGeometryChanged();
    update();
}

void HostWindow::press(QPointF windowPoint) {
    if (overlay_.tap && overlay_.tap(windowPoint, rect())) {
        // Keeps the moves and the release of this press from the stage, which never saw it begin.
        overlayHeld_ = true;
        update();
        return;
    }
    runtime_.stage().pointerDown(toStage(windowPoint));
}

void HostWindow::move(QPointF windowPoint) {
    if (overlayHeld_) return;
    Stage& stage = runtime_.stage();
    stage.pointerMove(toStage(windowPoint));
    // A part in button mode, or one inside such a part, shows the hand cursor.
    bool hand = false;
    // Climbs from the part under the pointer to the first ancestor in button mode; with no target
    // the arrow stays.
    for (const DisplayObject* o = stage.pointerTarget(stage.pointer()); o && !hand; o = o->parent())
        hand = o->buttonMode();
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void HostWindow::release(QPointF windowPoint) {
    if (overlayHeld_) {
        overlayHeld_ = false;
        return;
    }
    runtime_.stage().pointerUp(toStage(windowPoint));
}

void HostWindow::mousePressEvent(QMouseEvent* e) {
    if (!touching_ && e->button() == Qt::LeftButton) press(e->position());
}

void HostWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!touching_) move(e->position());
}

void HostWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (!touching_ && e->button() == Qt::LeftButton) release(e->position());
}

void HostWindow::keyPressEvent(QKeyEvent* e) {
    // A held key reaches the stage once.
    if (e->isAutoRepeat()) return;
    runtime_.stage().keyDown(e->key());
}

bool HostWindow::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // One finger stands for the pointer: the first touch point.
        auto* t = static_cast<QTouchEvent*>(e);
        if (t->points().isEmpty()) return true;
        const QPointF at = t->points().first().position();
        if (e->type() == QEvent::TouchBegin) {
            touching_ = true;
            press(at);
        } else if (e->type() == QEvent::TouchUpdate) {
            move(at);
        } else {
            // A cancelled touch also ends as a release, so the stage's pointer does not stay down.
            release(at);
            touching_ = false;
        }
        e->accept();
        return true;
    }
    default:
        return QWidget::event(e);
    }
}

} // namespace stage
