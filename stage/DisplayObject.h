#pragma once
// The display tree's base node: name, place, transform, look, and the event listeners heard on it.
//
// Objects are held by shared pointers: a container owns its children, and code that keeps a
// reference to a part (a page's field) holds a shared or weak pointer to it.

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "stage/Events.h"

namespace stage {

class Container;
class Stage;

// Multipliers and offsets per channel, applied to every drawn pixel: c' = c * mul + off (0..255).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    // Every pixel takes this colour and keeps its own opacity.
    static ColorTransform fromColor(quint32 rgb);
    bool isIdentity() const;
    // The colour set by fromColor, when this transform is one.
    std::optional<quint32> tint() const;
    bool operator==(const ColorTransform&) const = default;
};

// A box blur over the object's drawing: quality is the number of passes.
struct Blur {
    double blurX = 0, blurY = 0;
    int quality = 1;
    bool operator==(const Blur&) const = default;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    enum class Type { Clip, Container, Shape, Text, Bitmap, Button, Picture };

    explicit DisplayObject(Type type);
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Type type() const { return type_; }
    static const char* typeName(Type t); // "clip", "container", ... as in the scripted-run dump

    // The designed symbol or code class this object was created as ("" for plain parts).
    const QString& className() const { return className_; }
    void setClassName(const QString& c) { className_ = c; }

    const QString& name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    Container* parent() const { return parent_; }
    Stage* stage() const; // the stage this object is on, or null
    bool onStage() const { return stage() != nullptr; }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y) { setX(x); setY(y); }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    double rotation() const { return rotation_; } // degrees, clockwise
    void setRotation(double deg);
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool visible() const { return visible_; }
    void setVisible(bool v);

    const std::optional<ColorTransform>& colorTransform() const { return colorTransform_; }
    void setColorTransform(std::optional<ColorTransform> ct);
    const std::optional<Blur>& blur() const { return blur_; }
    void setBlur(std::optional<Blur> b);
    // The mask's drawn area (in the mask's own place in the tree) clips this object's drawing and
    // its hit tests. An object that serves as a mask is not drawn and takes no pointer input.
    std::shared_ptr<DisplayObject> mask() const { return mask_.lock(); }
    void setMask(const std::shared_ptr<DisplayObject>& m);
    bool isMask() const { return maskUsers_ > 0; }

    // Whether this object takes pointer input itself (a container's children are governed by
    // Container::mouseChildren).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool e) { mouseEnabled_ = e; }
    // Hand cursor over the object.
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool b) { buttonMode_ = b; }

    // Geometry. The local transform maps this object's space into its parent's:
    // translate(x, y) * rotate(rotation) * scale(scaleX, scaleY), scale applied to a point first.
    QTransform localTransform() const;
    QTransform stageTransform() const; // this object's space -> stage space
    QPointF localToStage(QPointF p) const;
    QPointF stageToLocal(QPointF p) const;
    // Bounds of what this object draws, in its own space (empty rect when nothing is drawn).
    virtual QRectF ownBounds() const { return {}; }
    // Bounds of this object and everything under it, in the space of `space` (null: the stage).
    QRectF bounds(const DisplayObject* space) const;
    // Bounds include hidden descendants and are not clipped by masks, as the design tools measure.
    double width() const;  // in the parent's space, as the design tools report it
    double height() const;
    // Set the horizontal (vertical) scale so that the width (height) becomes w (h); an object
    // that draws nothing keeps its scale.
    void setWidth(double w);
    void setHeight(double h);
    // Whether the stage point lies on what this object (or a visible descendant) draws, within
    // its mask. The object's own visibility is not looked at.
    virtual bool hitTestStagePoint(QPointF stagePoint) const;
    // The same for a point in this object's own space, masks of this object not applied.
    virtual bool hitTestLocal(QPointF local) const { (void)local; return false; }

    // Listeners. Adding a listener whose key (owner, handler name) is already registered for the
    // same event type adds nothing, so wiring a control twice makes one press run it once.
    // A handler may add or remove listeners and objects while it runs: a dispatch runs the
    // listeners registered when it began, minus those removed meanwhile.
    void addListener(EventType t, ListenerKey key, Handler h);
    void removeListener(EventType t, const ListenerKey& key);
    bool hasListener(EventType t) const;
    bool hasListener(EventType t, const ListenerKey& key) const;
    // Runs this object's listeners of the event's type (the event's currentTarget is set here).
    void dispatchHere(Event& e);

    // Bumped on every change that alters how the tree draws; renderers use it to skip work.
    static quint64 changeCounter();
    // The counter's value at this object's own last such change (or its creation): no two
    // states of any objects share one, so a renderer can tell that a subtree is as it was.
    quint64 changeStamp() const { return changeStamp_; }

protected:
    void markChanged();
    // Called when this object, or an ancestor, is put on or taken off the stage.
    virtual void onStageChanged(bool /*nowOnStage*/) {}

private:
    friend class Container;
    friend class Stage;
    // Bumped whenever any object's parent changes: while it stays, every object is where it was
    // in the tree, on the stage or off it.
    static quint64 treeChangeCounter();
    void setParent(Container* p);
    void notifyStage(bool nowOnStage);
    void registerForFrames();

    struct Slot {
        Listener l;
        bool removed = false;
    };

    Type type_;
    QString className_;
    QString name_;
    Container* parent_ = nullptr;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    double cos_ = 1, sin_ = 0; // of rotation_, kept so transforms cost no trigonometry
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool buttonMode_ = false;
    std::optional<ColorTransform> colorTransform_;
    std::optional<Blur> blur_;
    std::weak_ptr<DisplayObject> mask_;
    int maskUsers_ = 0;
    quint64 changeStamp_ = 0;
    bool framePending_ = false; // listens for EnterFrame but was not yet owned when it began to
    bool toldOnStage_ = false;  // the last stage notice it heard was "added"
    bool isStage_ = false;      // a Stage (set by its constructor), so no cast need ask
    std::vector<std::shared_ptr<Slot>> listeners_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace stage
