#pragma once
// A raster image drawn at its own pixel size (scale 1 = one image pixel per unit).

#include "stage/DisplayObject.h"

#include <QImage>

namespace stage {

class Bitmap : public DisplayObject {
public:
    Bitmap();
    explicit Bitmap(QImage image, bool smoothing = false);
    const QImage& image() const { return image_; }
    void setImage(QImage image);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool s);
    QRectF ownBounds() const override;
    bool hitTestLocal(QPointF local) const override; // anywhere in the image's rectangle

private:
    QImage image_;
    bool smoothing_ = false;
};

} // namespace stage
