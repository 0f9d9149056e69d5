/*
 * Picks one of two looks to show from the held_ and showPressed_ flags, and takes its bounds from
 * that look, while hits go through a separate area.
 */
#include "stage/Button.h"

namespace stage {

Button::Button() : DisplayObject(Type::Button) {}
Button::~Button() = default;

void Button::setUpLook(DisplayObjectPtr look) {
    if (up_ != look) { up_ = std::move(look); markChanged(); }
}

void Button::setDownLook(DisplayObjectPtr look) {
    if (down_ != look) { down_ = std::move(look); markChanged(); }
}

// No markChanged() here, as the area affects neither the look shown nor the bounds.
void Button::setHitArea(DisplayObjectPtr area) { hit_ = std::move(area); }

const DisplayObjectPtr& Button::currentLook() const {
    return ((held_ || showPressed_) && down_) ? down_ : up_;
}

void Button::setHeld(bool h) {
    if (held_ != h) { held_ = h; markChanged(); }
}

void Button::setShowPressed(bool p) {
    if (showPressed_ != p) { showPressed_ = p; markChanged(); }
}

QRectF Button::ownBounds() const {
    const auto& look = currentLook();
    // A look has no parent: its bounds "on the stage" are those in the button's space.
    return look ? look->bounds(nullptr) : QRectF();
}

bool Button::hitTestLocal(QPointF p) const {
    const auto& area = hitArea();
    if (!area) return false;
    bool ok = false;
    // An area shifted by x = 10 turns p.x = 12 into 2; one scaled to zero has no inverse and is
    // never hit.
    QTransform inv = area->localTransform().inverted(&ok);
    return ok && area->hitTestLocal(inv.map(p));
}

} // namespace stage
