#pragma once
// Vector drawing: a list of drawing commands, replayed by the renderer.
//
// Commands collect into runs: each run is one path with the fill and line style in force when
// it was drawn. beginFill, endFill and lineStyle end the run being drawn; the next drawing
// command starts a new one at the pen's position. Filled paths use the odd-even rule and are
// closed for filling.

#include "stage/DisplayObject.h"

#include <QPainterPath>

namespace stage {

class Graphics {
public:
    void clear();
    void beginFill(quint32 rgb, double alpha = 1);
    void endFill();
    void lineStyle(double thickness, quint32 rgb = 0, double alpha = 1); // thickness < 0: no line
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y); // quadratic
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH);
    void drawCircle(double x, double y, double r);

    // Each filled or stroked run, ready to paint.
    struct Run {
        QPainterPath path;
        bool filled = false;
        QColor fill;
        double lineWidth = -1;
        QColor line;
        int figures = 0; // drawing commands in the run
        // When the run is one rounded rectangle: its box and its corners' radii.
        QRectF roundRect;
        QSizeF radii;
        // Rectangles wholly inside the run's filled area (a rounded rectangle's two crossing
        // bands); empty when the run is no rounded rectangle.
        std::vector<QRectF> solidParts() const;
    };
    const std::vector<Run>& runs() const;
    QRectF bounds() const;
    bool empty() const { return runs().empty(); }

private:
    void flush() const;
    void begin();
    mutable std::vector<Run> runs_;
    mutable Run current_;
    mutable bool open_ = false;
    bool filling_ = false;
    QColor fill_;
    double lineWidth_ = -1;
    QColor line_;
    QPointF pen_;
};

class Shape : public DisplayObject {
public:
    Shape();
    Graphics& graphics(); // marks the tree changed
    const Graphics& graphics() const { return g_; }
    QRectF ownBounds() const override { return g_.bounds(); }
    // On a filled area, or within half the line width (at least 1 unit) of a drawn line.
    bool hitTestLocal(QPointF local) const override;

private:
    Graphics g_;
};

} // namespace stage
