/*
 * Records drawing commands as a list of painted runs and answers bounds and hit questions from
 * them. Drawing commands open a run through begin(), which copies the styles in force; style
 * changes and readers close it through flush(), which files it in runs_. The pen position outlives
 * a run, so an outline goes on from the same point under a new style.
 */
#include "stage/Shape.h"

#include <QPainterPathStroker>

#include <algorithm>

namespace stage {

namespace {
QColor colorOf(quint32 rgb, double alpha) {
    QColor c(QRgb(rgb & 0xffffff));
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}
} // namespace

// Styles and pen are reset along with the drawing, so a fill or line must be set again before
// redrawing.
void Graphics::clear() {
    runs_.clear();
    current_ = Run{};
    open_ = false;
    filling_ = false;
    fill_ = QColor();
    lineWidth_ = -1;
    line_ = QColor();
    pen_ = QPointF();
}

// Const because readers must be able to file the open run; the run state is mutable for that
// reason. A run that has neither fill nor line, or whose path holds only a starting point, is
// dropped.
void Graphics::flush() const {
    if (!open_) return;
    open_ = false;
    if (!current_.path.isEmpty() && (current_.filled || current_.lineWidth >= 0))
        runs_.push_back(std::move(current_));
    current_ = Run{};
}

void Graphics::begin() {
    if (open_) return;
    current_ = Run{};
    current_.path.setFillRule(Qt::OddEvenFill);
    current_.filled = filling_;
    current_.fill = fill_;
    current_.lineWidth = lineWidth_;
    current_.line = line_;
    current_.path.moveTo(pen_);
    open_ = true;
}

void Graphics::beginFill(quint32 rgb, double alpha) {
    flush();
    filling_ = true;
    fill_ = colorOf(rgb, alpha);
}

void Graphics::endFill() {
    flush();
    filling_ = false;
}

// Any negative thickness is stored as -1, no line. Zero still counts as a line: its run is kept
// and can be hit.
void Graphics::lineStyle(double thickness, quint32 rgb, double alpha) {
    flush();
    lineWidth_ = thickness < 0 ? -1 : thickness;
    line_ = colorOf(rgb, alpha);
}

// With no run open only the pen moves, and begin() later starts the path there.
void Graphics::moveTo(double x, double y) {
    pen_ = {x, y};
    if (open_) current_.path.moveTo(pen_);
}

void Graphics::lineTo(double x, double y) {
    begin();
    ++current_.figures;
    pen_ = {x, y};
    current_.path.lineTo(pen_);
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    begin();
    ++current_.figures;
    pen_ = {x, y};
    current_.path.quadTo(QPointF(cx, cy), pen_);
}

void Graphics::drawRect(double x, double y, double w, double h) {
    begin();
    ++current_.figures;
    current_.path.addRect(x, y, w, h);
    pen_ = {x, y};
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
    begin();
    if (ellipseH <= 0) ellipseH = ellipseW;
    // Only a rounded rectangle that comes first in its run is remembered. Any later figure raises
    // the count past 1, which makes solidParts() return nothing.
    if (++current_.figures == 1) {
        current_.roundRect = QRectF(x, y, w, h);
        current_.radii = QSizeF(ellipseW / 2, ellipseH / 2);
    }
    current_.path.addRoundedRect(x, y, w, h, ellipseW / 2, ellipseH / 2);
    pen_ = {x, y};
}

void Graphics::drawCircle(double x, double y, double r) {
    begin();
    ++current_.figures;
    current_.path.addEllipse(QPointF(x, y), r, r);
    pen_ = {x + r, y};
}

// A 100 by 40 box with radii of 10 gives an 80 by 40 band and a 100 by 20 band, which together
// miss only the corners.
std::vector<QRectF> Graphics::Run::solidParts() const {
    const QRectF r = roundRect.normalized();
    if (figures != 1 || r.isEmpty() || !filled) return {};
    // The corners' radii as the path has them: at most half the side.
    const double rx = std::clamp(radii.width(), 0.0, r.width() / 2), ry = std::clamp(radii.height(), 0.0, r.height() / 2);
    return {r.adjusted(rx, 0, -rx, 0), r.adjusted(0, ry, 0, -ry)};
}

const std::vector<Graphics::Run>& Graphics::runs() const {
    flush();
    return runs_;
}

QRectF Graphics::bounds() const {
    QRectF acc;
    bool any = false;
    for (const Run& r : runs()) {
        QRectF b = r.path.boundingRect();
        // A stroke lies half on each side of its path: a box from 0 to 10 with a line of 4 reaches
        // from -2 to 12.
        if (r.lineWidth > 0) b.adjust(-r.lineWidth / 2, -r.lineWidth / 2, r.lineWidth / 2, r.lineWidth / 2);
        acc = any ? acc.united(b) : b;
        any = true;
    }
    return acc;
}

Shape::Shape() : DisplayObject(Type::Shape) {}

// The mark is made by the call, not by the drawing, so fetch the graphics afresh for each redraw
// rather than keeping the reference.
Graphics& Shape::graphics() {
    markChanged();
    return g_;
}

bool Shape::hitTestLocal(QPointF p) const {
    for (const auto& r : g_.runs()) {
        if (r.filled && r.path.contains(p)) return true;
        if (r.lineWidth >= 0) {
            double half = std::max(r.lineWidth / 2, 1.0);
            // Building a stroke outline is costly, so points outside the widened bounding box are
            // turned away first. A width of 0.5 gives half = 1, hence a stroke 2 units wide.
            if (!r.path.boundingRect().adjusted(-half, -half, half, half).contains(p)) continue;
            QPainterPathStroker stroker;
            stroker.setWidth(2 * half);
            if (stroker.createStroke(r.path).contains(p)) return true;
        }
    }
    return false;
}

} // namespace stage
