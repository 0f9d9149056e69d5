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
    // Room for n children in all, so that adding them one by one moves none.
    void reserveChildren(size_t n) { children_.reserve(n); }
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
    // already here moves it to the top (addChild) or to the index (addChildAt). A subtree that
    // goes off the stage hears RemovedFromStage, one that comes on hears AddedToStage: the
    // object first, then its descendants in tree order (moving between two parents on the
    // stage gives both). RemovedFromStage is heard just before the object leaves, while it is
    // still on the stage. Adding an object to itself or to one of its descendants does nothing.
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

    bool hitTestLocal(QPointF local) const override;
    // The object that receives pointer input at the stage point, or null. Children are tried
    // from the top down; hidden ones and masks are skipped, and a masked one only where its
    // mask is hit.
    // - Shapes, bitmaps and pictures never take input themselves: a hit on one is a hit on the
    //   container holding it (so a press on any drawn part of a clip lands on the clip).
    // - Text fields, buttons and containers take it when mouse enabled. One that is not lets
    //   the pointer through to what lies beneath (a container's children still take it).
    // - A container whose mouseChildren is false takes every hit on its content itself (when
    //   mouse enabled; otherwise the pointer goes through).
    DisplayObject* pointerTargetAt(QPointF stagePoint);

protected:
    Container(Type t);
    void onStageChanged(bool nowOnStage) override;

private:
    friend class Runtime;
    DisplayObject* targetIn(QPointF local);
    void detachAllChildren(); // drops the children without notices (runtime teardown)
    static void forgetStage(DisplayObject& o);

    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

using ContainerPtr = std::shared_ptr<Container>;

// Depth-first search among descendants for the first with this name.
DisplayObjectPtr findDescendant(const Container& root, const QString& name);

} // namespace stage
