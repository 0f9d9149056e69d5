#pragma once
// A button with an up look and a pressed look, and an optional hit area. It shows its pressed
// look while the pointer is down over it, or always when showPressed is set.

#include "stage/DisplayObject.h"

namespace stage {

class Button : public DisplayObject {
public:
    Button();
    ~Button() override;

    void setUpLook(DisplayObjectPtr look);
    void setDownLook(DisplayObjectPtr look);
    void setHitArea(DisplayObjectPtr area); // default: the up look
    const DisplayObjectPtr& upLook() const { return up_; }
    const DisplayObjectPtr& downLook() const { return down_; }
    const DisplayObjectPtr& hitArea() const { return hit_ ? hit_ : up_; }

    // The look drawn now.
    const DisplayObjectPtr& currentLook() const;
    bool isHeld() const { return held_; }
    void setHeld(bool h); // the stage sets it while the pointer is down over the button
    bool showPressed() const { return showPressed_; }
    void setShowPressed(bool p);

    // The current look's bounds in the button's space (the looks are placed in it by their
    // own transforms).
    QRectF ownBounds() const override;
    // Through the hit area, placed by its own transform in the button's space.
    bool hitTestLocal(QPointF local) const override;

private:
    DisplayObjectPtr up_, down_, hit_;
    bool held_ = false;
    bool showPressed_ = false;
};

} // namespace stage
