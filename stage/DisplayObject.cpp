#include "stage/DisplayObject.h"
#include "stage/Container.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <QVarLengthArray>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

quint64 gChangeCounter = 0;
quint64 gTreeChangeCounter = 0;

bool isContainerType(DisplayObject::Type t) {
    return t == DisplayObject::Type::Container || t == DisplayObject::Type::Clip;
}

// Grows acc by the subtree's drawn bounds, mapped by toSpace.
void addBounds(const DisplayObject& o, const QTransform& toSpace, QRectF& acc, bool& any) {
    QRectF own = o.ownBounds();
    if (!own.isNull()) {
        QRectF r = toSpace.mapRect(own);
        acc = any ? acc.united(r) : r;
        any = true;
    }
    if (isContainerType(o.type()))
        for (const auto& c : static_cast<const Container&>(o).children())
            addBounds(*c, c->localTransform() * toSpace, acc, any);
}

} // namespace

ColorTransform ColorTransform::fromColor(quint32 rgb) {
    ColorTransform c;
    c.redMultiplier = c.greenMultiplier = c.blueMultiplier = 0;
    c.alphaMultiplier = 1;
    c.redOffset = (rgb >> 16) & 0xff;
    c.greenOffset = (rgb >> 8) & 0xff;
    c.blueOffset = rgb & 0xff;
    c.alphaOffset = 0;
    return c;
}

bool ColorTransform::isIdentity() const { return *this == ColorTransform{}; }

std::optional<quint32> ColorTransform::tint() const {
    if (redMultiplier != 0 || greenMultiplier != 0 || blueMultiplier != 0 || alphaMultiplier != 1 ||
        alphaOffset != 0)
        return std::nullopt;
    quint32 rgb = 0;
    for (double v : {redOffset, greenOffset, blueOffset}) {
        if (!(v >= 0 && v <= 255) || v != std::floor(v)) return std::nullopt;
        rgb = (rgb << 8) | quint32(v);
    }
    return rgb;
}

DisplayObject::DisplayObject(Type type) : type_(type), changeStamp_(++gChangeCounter) {}

DisplayObject::~DisplayObject() {
    if (auto m = mask_.lock()) --m->maskUsers_;
}

const char* DisplayObject::typeName(Type t) {
    switch (t) {
    case Type::Clip: return "clip";
    case Type::Container: return "container";
    case Type::Shape: return "shape";
    case Type::Text: return "text";
    case Type::Bitmap: return "bitmap";
    case Type::Button: return "button";
    case Type::Picture: return "picture";
    }
    return "container";
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->isStage_ ? const_cast<Stage*>(static_cast<const Stage*>(o)) : nullptr;
}

void DisplayObject::setX(double v) { if (x_ != v) { x_ = v; markChanged(); } }
void DisplayObject::setY(double v) { if (y_ != v) { y_ = v; markChanged(); } }
void DisplayObject::setScaleX(double v) { if (scaleX_ != v) { scaleX_ = v; markChanged(); } }
void DisplayObject::setScaleY(double v) { if (scaleY_ != v) { scaleY_ = v; markChanged(); } }
void DisplayObject::setAlpha(double v) { if (alpha_ != v) { alpha_ = v; markChanged(); } }
void DisplayObject::setVisible(bool v) { if (visible_ != v) { visible_ = v; markChanged(); } }

void DisplayObject::setRotation(double deg) {
    if (rotation_ == deg) return;
    rotation_ = deg;
    // Quarter turns exactly, so a part turned by 90 degrees stays on whole units.
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360;
    if (r == 0) { cos_ = 1; sin_ = 0; }
    else if (r == 90) { cos_ = 0; sin_ = 1; }
    else if (r == 180) { cos_ = -1; sin_ = 0; }
    else if (r == 270) { cos_ = 0; sin_ = -1; }
    else { double a = qDegreesToRadians(r); cos_ = std::cos(a); sin_ = std::sin(a); }
    markChanged();
}

void DisplayObject::setColorTransform(std::optional<ColorTransform> ct) {
    if (colorTransform_ != ct) { colorTransform_ = ct; markChanged(); }
}

void DisplayObject::setBlur(std::optional<Blur> b) {
    if (blur_ != b) { blur_ = b; markChanged(); }
}

void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& m) {
    auto old = mask_.lock();
    if (old == m) return;
    if (old) --old->maskUsers_;
    if (m) ++m->maskUsers_;
    mask_ = m;
    markChanged();
}

QTransform DisplayObject::localTransform() const {
    // translate * rotate * scale, written out (Qt maps x' = m11 x + m21 y + dx).
    return QTransform(scaleX_ * cos_, scaleX_ * sin_, -scaleY_ * sin_, scaleY_ * cos_, x_, y_);
}

QTransform DisplayObject::stageTransform() const {
    QTransform t = localTransform();
    for (const DisplayObject* p = parent_; p; p = p->parent_)
        if (p->x_ != 0 || p->y_ != 0 || p->scaleX_ != 1 || p->scaleY_ != 1 || p->sin_ != 0 || p->cos_ != 1)
            t *= p->localTransform();
    return t;
}

QPointF DisplayObject::localToStage(QPointF p) const { return stageTransform().map(p); }

QPointF DisplayObject::stageToLocal(QPointF p) const {
    bool ok = false;
    QTransform inv = stageTransform().inverted(&ok);
    return ok ? inv.map(p) : QPointF();
}

QRectF DisplayObject::bounds(const DisplayObject* space) const {
    QTransform toSpace = stageTransform();
    if (space) {
        bool ok = false;
        QTransform inv = space->stageTransform().inverted(&ok);
        if (!ok) return {};
        toSpace *= inv;
    }
    QRectF acc;
    bool any = false;
    addBounds(*this, toSpace, acc, any);
    return acc;
}

double DisplayObject::width() const { return bounds(parent_).width(); }
double DisplayObject::height() const { return bounds(parent_).height(); }

void DisplayObject::setWidth(double w) {
    double own = bounds(this).width();
    if (own > 0) setScaleX(w / own);
}

void DisplayObject::setHeight(double h) {
    double own = bounds(this).height();
    if (own > 0) setScaleY(h / own);
}

bool DisplayObject::hitTestStagePoint(QPointF stagePoint) const {
    if (auto m = mask_.lock())
        if (!m->hitTestStagePoint(stagePoint)) return false;
    bool ok = false;
    QTransform inv = stageTransform().inverted(&ok);
    return ok && hitTestLocal(inv.map(stagePoint));
}

void DisplayObject::addListener(EventType t, ListenerKey key, Handler h) {
    if (hasListener(t, key)) return;
    auto slot = std::make_shared<Slot>();
    slot->l = Listener{t, std::move(key), std::move(h)};
    listeners_.push_back(std::move(slot));
    if (t == EventType::EnterFrame) registerForFrames();
}

void DisplayObject::registerForFrames() {
    auto self = weak_from_this().lock();
    if (!self) {
        // Not yet owned by a shared pointer (a listener added in a constructor): registered
        // when the object is first put in a container.
        framePending_ = true;
        return;
    }
    framePending_ = false;
    if (Stage* s = stage()) s->registerFrameListener(self);
    else if (Runtime::exists()) Runtime::current().stage().registerFrameListener(self);
}

void DisplayObject::removeListener(EventType t, const ListenerKey& key) {
    std::erase_if(listeners_, [&](const std::shared_ptr<Slot>& s) {
        if (s->l.type != t || !(s->l.key == key)) return false;
        s->removed = true; // a dispatch under way must not run it any more
        return true;
    });
}

bool DisplayObject::hasListener(EventType t) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const std::shared_ptr<Slot>& s) { return s->l.type == t; });
}

bool DisplayObject::hasListener(EventType t, const ListenerKey& key) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const std::shared_ptr<Slot>& s) {
        return s->l.type == t && s->l.key == key;
    });
}

void DisplayObject::dispatchHere(Event& e) {
    // Snapshot the matching listeners so handlers may change the list; hold this object alive
    // for the whole dispatch.
    std::shared_ptr<Slot> one;
    std::vector<std::shared_ptr<Slot>> many;
    for (const auto& s : listeners_) {
        if (s->l.type != e.type) continue;
        if (!one) one = s;
        else {
            if (many.empty()) many.push_back(one);
            many.push_back(s);
        }
    }
    if (!one) return;
    auto keep = weak_from_this().lock();
    auto run = [&](const std::shared_ptr<Slot>& s) {
        if (s->removed || !s->l.handler) return;
        e.currentTarget = this;
        s->l.handler(e);
    };
    if (many.empty()) run(one);
    else
        for (const auto& s : many) run(s);
}

quint64 DisplayObject::changeCounter() { return gChangeCounter; }
void DisplayObject::markChanged() { changeStamp_ = ++gChangeCounter; }

quint64 DisplayObject::treeChangeCounter() { return gTreeChangeCounter; }

void DisplayObject::setParent(Container* p) {
    if (parent_ != p) ++gTreeChangeCounter;
    parent_ = p;
    if (p && framePending_) registerForFrames();
}

void DisplayObject::notifyStage(bool nowOnStage) {
    auto keep = weak_from_this().lock();
    // An object told "added" is on the stage now. It can leave only by a change of the tree,
    // and every such change bumps the change counter: while the counter stays, the walk up to
    // the stage below need not be made again (a page's build tells some 3,000 parts).
    quint64 unchangedSince = gChangeCounter;
    // Notices come in pairs: a part that a handler took away before it heard "added" hears no
    // "removed" either.
    if (toldOnStage_ != nowOnStage) {
        toldOnStage_ = nowOnStage;
        onStageChanged(nowOnStage);
        Event e{nowOnStage ? EventType::AddedToStage : EventType::RemovedFromStage};
        e.target = this;
        dispatchHere(e);
    }
    if (!isContainerType(type_)) return;
    auto* self = static_cast<Container*>(this);
    if (self->children().empty()) return;
    // (Held on the stack: a copy of the list on the heap for every container told cost more
    // than telling its children.)
    const QVarLengthArray<std::shared_ptr<DisplayObject>, 16> kids(self->children().begin(), self->children().end());
    for (const auto& c : kids) {
        // A handler may have moved things meanwhile: tell only what still holds.
        if (nowOnStage && gChangeCounter != unchangedSince) {
            if (!onStage()) return;
            unchangedSince = gChangeCounter;
        }
        if (c->parent_ == self) c->notifyStage(nowOnStage);
    }
}

} // namespace stage
