/*
 * Holds an SVG renderer, given ready or opened by the first svg() call, and the box used as bounds
 * and hit area.
 */
#include "stage/Picture.h"

#include <QSvgRenderer>

namespace stage {

Picture::Picture(std::shared_ptr<QSvgRenderer> svg, QRectF box)
    : DisplayObject(Type::Picture), svg_(std::move(svg)), box_(box) {}

Picture::Picture(std::function<std::shared_ptr<QSvgRenderer>()> open, QRectF box)
    : DisplayObject(Type::Picture), open_(std::move(open)), box_(box) {}

QSvgRenderer* Picture::svg() const {
    if (open_) {
        svg_ = open_();
        // Cleared after one call, so even a null result is kept and not retried.
        open_ = nullptr;
    }
    return svg_.get();
}

void Picture::setBox(QRectF b) {
    if (box_ != b) { box_ = b; markChanged(); }
}

bool Picture::hitTestLocal(QPointF p) const { return box_.contains(p); }

} // namespace stage
