#pragma once
// An SVG picture from the art, drawn into a box in its own space.

#include "stage/DisplayObject.h"

#include <functional>
#include <memory>

class QSvgRenderer;

namespace stage {

class Picture : public DisplayObject {
public:
    // The renderer is shared among all instances of one picture file.
    Picture(std::shared_ptr<QSvgRenderer> svg, QRectF box);
    // A picture whose file is read when it is first drawn (or asked for): `open` gives the
    // renderer shared by every picture of that file.
    Picture(std::function<std::shared_ptr<QSvgRenderer>()> open, QRectF box);
    QSvgRenderer* svg() const;
    const QRectF& box() const { return box_; }
    void setBox(QRectF b);
    QRectF ownBounds() const override { return box_; }
    bool hitTestLocal(QPointF local) const override; // anywhere in the box

private:
    mutable std::shared_ptr<QSvgRenderer> svg_;
    mutable std::function<std::shared_ptr<QSvgRenderer>()> open_;
    QRectF box_;
};

} // namespace stage
