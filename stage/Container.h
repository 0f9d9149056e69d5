#pragma once
// A display object with ordered children: index 0 is drawn first (bottom-most).

#include "stage/DisplayObject.h"

namespace stage {

class Container : public DisplayObject {
public:
    Container();
    ~Container() override;

    int numChildren() const { return int(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }
    DisplayObjectPtr childAt(int index) const;
    // The first child with this name, or null.
    DisplayObjectPtr childByName(const QString& name) const;
    // childByName cast to T (null when missing or of another type).
    template <class T> std::shared_ptr<T> child(const QString& name) const {
        return std::dynamic_pointer_cast<T>(childByName(name));
    }
    int childIndex(const DisplayObject* child) const; // -1 when not a child
    bool contains(const DisplayObject* descendant) const;

    // Adding a child that has a parent takes it from that parent first; adding a child that is
    // already here moves it to the top (addChild) or to the index (addChildAt).
    DisplayObject* addChild(DisplayObjectPtr child);
    DisplayObject* addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeAllChildren();
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);

    // When false, no descendant takes pointer input (hits land on this container instead, if
    // it is mouse enabled).
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool m) { mouseChildren_ = m; }

    bool hitTestStagePoint(QPointF stagePoint) const override;
    // The object that receives pointer input at the stage point: the topmost visible,
    // mouse-enabled descendant under it (or this container), or null.
    DisplayObject* pointerTargetAt(QPointF stagePoint);

protected:
    Container(Type t);
    void onStageChanged(bool nowOnStage) override;

private:
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<Container>;

// Depth-first search among descendants for the first with this name.
DisplayObjectPtr findDescendant(const Container& root, const QString& name);

} // namespace stage
