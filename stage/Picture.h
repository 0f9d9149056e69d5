#pragma once
// An SVG picture from the art, drawn into a box in its own space.

#include "stage/DisplayObject.h"

#include <memory>

class QSvgRenderer;

namespace stage {

class Picture : public DisplayObject {
public:
    // The renderer is shared among all instances of one picture file.
    Picture(std::shared_ptr<QSvgRenderer> svg, QRectF box);
    QSvgRenderer* svg() const { return svg_.get(); }
    const QRectF& box() const { return box_; }
    void setBox(QRectF b);
    QRectF ownBounds() const override { return box_; }
    bool hitTestLocal(QPointF local) const override; // anywhere in the box

private:
    std::shared_ptr<QSvgRenderer> svg_;
    QRectF box_;
};

} // namespace stage
