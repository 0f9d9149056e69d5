#include "stage/Picture.h"

#include <QSvgRenderer>

namespace stage {

Picture::Picture(std::shared_ptr<QSvgRenderer> svg, QRectF box)
    : DisplayObject(Type::Picture), svg_(std::move(svg)), box_(box) {}

void Picture::setBox(QRectF b) {
    if (box_ != b) { box_ = b; markChanged(); }
}

bool Picture::hitTestLocal(QPointF p) const { return box_.contains(p); }

} // namespace stage
