/*
 * Shows one image as a display object whose bounds and hit area are both the image's rectangle.
 */
#include "stage/Bitmap.h"

namespace stage {

Bitmap::Bitmap() : DisplayObject(Type::Bitmap) {}

Bitmap::Bitmap(QImage image, bool smoothing)
    : DisplayObject(Type::Bitmap), image_(std::move(image)), smoothing_(smoothing) {}

void Bitmap::setImage(QImage image) {
    image_ = std::move(image);
    markChanged();
}

void Bitmap::setSmoothing(bool s) {
    if (smoothing_ != s) { smoothing_ = s; markChanged(); }
}

QRectF Bitmap::ownBounds() const {
    // A null image gives an empty rectangle, which contains no point and so is never hit.
    return image_.isNull() ? QRectF() : QRectF(0, 0, image_.width(), image_.height());
}

bool Bitmap::hitTestLocal(QPointF p) const { return ownBounds().contains(p); }

} // namespace stage
