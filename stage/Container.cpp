/*
 * Keeps an ordered list of children, index 0 at the bottom, and finds what lies under a point. The
 * list shares ownership of the children while each child points back at its parent with a plain
 * pointer, so every change of the list must set or clear that pointer too. Adding and removing on
 * the stage run handlers in the middle of the work, and these may change the tree, so state is
 * looked up again afterwards. Hit tests walk down the tree, mapping the point into each child's
 * own coordinates.
 */
#include "stage/Container.h"

#include <algorithm>

namespace stage {

namespace {

// Guards the casts to Container in this code; another type deriving from it must be listed here to
// be searched.
bool isContainerType(DisplayObject::Type t) {
    return t == DisplayObject::Type::Container || t == DisplayObject::Type::Clip;
}

// Goes through stage coordinates because the mask may sit elsewhere in the tree, with another
// transform.
bool maskAdmits(const DisplayObject& child, QPointF childLocal) {
    auto m = child.mask();
    return !m || m->hitTestStagePoint(child.localToStage(childLocal));
}

} // namespace

Container::Container() : DisplayObject(Type::Container) {}
Container::Container(Type t) : DisplayObject(t) {}

Container::~Container() {
    // Children held elsewhere outlive this container and must not keep a pointer to it.
    for (auto& c : children_) c->setParent(nullptr);
}

DisplayObjectPtr Container::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[size_t(index)];
}

DisplayObjectPtr Container::childByName(const QString& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int Container::childIndex(const DisplayObject* child) const {
    // From the top: a clip entering a frame places each new part above the one built before it,
    // which mostly is the topmost.
    for (size_t i = children_.size(); i-- > 0;)
        if (children_[i].get() == child) return int(i);
    return -1;
}

// Climbs from d to the root, and counts the container as containing itself.
bool Container::contains(const DisplayObject* d) const {
    for (const DisplayObject* o = d; o; o = o->parent())
        if (o == this) return true;
    return false;
}

DisplayObject* Container::addChild(DisplayObjectPtr child) {
    if (child && child->parent() == this) {
        // Already a child: it moves to the top without leaving the stage, so no stage handlers
        // run.
        setChildIndex(child.get(), numChildren() - 1);
        return child.get();
    }
    return addChildAt(std::move(child), numChildren());
}

DisplayObject* Container::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return nullptr;
    // Taking in one's own ancestor would close a loop, and walks up or down the tree would not
    // end.
    if (isContainerType(child->type()) && static_cast<Container*>(child.get())->contains(this))
        return nullptr;
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child.get();
    }
    if (Container* old = child->parent()) {
        old->removeChild(child.get());
        // A RemovedFromStage handler may have put it somewhere else already.
        if (child->parent()) return child.get();
    }
    // Clamped after the removal above, whose handlers may have changed the number of children
    // here.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    // The parent is set before the notice goes out, so a handler can already reach it.
    child->setParent(this);
    markChanged();
    if (onStage()) child->notifyStage(true);
    return child.get();
}

DisplayObjectPtr Container::removeChild(DisplayObject* child) { return removeChildAt(childIndex(child)); }

DisplayObjectPtr Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    // Holds the child through the handler and the erase, either of which may drop another
    // reference.
    auto c = children_[size_t(index)];
    if (onStage()) {
        // Heard while still on the stage, so the handler can still reach it.
        c->notifyStage(false);
        // The handler may have added, removed or reordered children, so the old index may name
        // another child.
        index = childIndex(c.get());
        if (index < 0) return c; // the handler took it away already
    }
    children_.erase(children_.begin() + index);
    c->setParent(nullptr);
    markChanged();
    return c;
}

void Container::removeAllChildren() {
    while (!children_.empty()) removeChildAt(numChildren() - 1);
}

// Resets the flag through the whole subtree without running handlers.
void Container::forgetStage(DisplayObject& o) {
    o.toldOnStage_ = false;
    if (isContainerType(o.type()))
        for (auto& c : static_cast<Container&>(o).children_) forgetStage(*c);
}

void Container::detachAllChildren() {
    // The list is emptied first, so whatever runs as the children are let go finds no children
    // here.
    auto kids = std::move(children_);
    children_.clear();
    for (auto& c : kids) {
        c->setParent(nullptr);
        forgetStage(*c); // a part kept elsewhere hears "added" again on another stage
    }
    kids.clear();
}

void Container::setChildIndex(DisplayObject* child, int index) {
    int i = childIndex(child);
    if (i < 0) return;
    // The index is the place after the move: in A, B, C, moving A to 2 leaves B, C and then gives
    // B, C, A.
    index = std::clamp(index, 0, numChildren() - 1);
    if (i == index) return;
    auto c = children_[size_t(i)];
    children_.erase(children_.begin() + i);
    children_.insert(children_.begin() + index, std::move(c));
    markChanged();
}

void Container::swapChildren(DisplayObject* a, DisplayObject* b) {
    int i = childIndex(a), j = childIndex(b);
    if (i < 0 || j < 0 || i == j) return;
    std::swap(children_[size_t(i)], children_[size_t(j)]);
    markChanged();
}

bool Container::hitTestLocal(QPointF local) const {
    for (const auto& c : children_) {
        if (!c->visible() || c->isMask()) continue;
        bool ok = false;
        // A child scaled to zero has no inverse and covers no area, so it is passed over.
        QTransform inv = c->localTransform().inverted(&ok);
        if (!ok) continue;
        QPointF q = inv.map(local);
        if (c->hitTestLocal(q) && maskAdmits(*c, q)) return true;
    }
    return false;
}

DisplayObject* Container::pointerTargetAt(QPointF stagePoint) {
    // Checked here because targetIn tests the masks of children, not that of the container it
    // starts from.
    if (auto m = mask())
        if (!m->hitTestStagePoint(stagePoint)) return nullptr;
    bool ok = false;
    QTransform inv = stageTransform().inverted(&ok);
    return ok ? targetIn(inv.map(stagePoint)) : nullptr;
}

DisplayObject* Container::targetIn(QPointF local) {
    // With mouseChildren_ off, the container answers as one piece for all its children.
    if (!mouseChildren_) return (mouseEnabled() && hitTestLocal(local)) ? this : nullptr;
    // Top to bottom, so the child drawn last wins. A child container without a target lets the
    // search go on to the siblings beneath it.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* c = it->get();
        if (!c->visible() || c->isMask()) continue;
        bool ok = false;
        QTransform inv = c->localTransform().inverted(&ok);
        if (!ok) continue;
        QPointF q = inv.map(local);
        switch (c->type()) {
        case Type::Container:
        case Type::Clip:
            if (!maskAdmits(*c, q)) continue;
            if (DisplayObject* t = static_cast<Container*>(c)->targetIn(q)) return t;
            break;
        case Type::Text:
        case Type::Button:
            if (c->mouseEnabled() && c->hitTestLocal(q) && maskAdmits(*c, q)) return c;
            break;
        case Type::Shape:
        case Type::Bitmap:
        case Type::Picture:
            // Shapes and images are not targets themselves: the hit counts for this container, or
            // falls through to lower children if its mouse is off.
            if (mouseEnabled() && c->hitTestLocal(q) && maskAdmits(*c, q)) return this;
            break;
        }
    }
    return nullptr;
}

void Container::onStageChanged(bool) {}

// Depth first from the bottom: a match nested in a lower child comes before a direct child above
// it. The root's own name is not tested.
DisplayObjectPtr findDescendant(const Container& root, const QString& name) {
    for (const auto& c : root.children()) {
        if (c->name() == name) return c;
        if (isContainerType(c->type()))
            if (auto f = findDescendant(static_cast<const Container&>(*c), name)) return f;
    }
    return nullptr;
}

} // namespace stage
