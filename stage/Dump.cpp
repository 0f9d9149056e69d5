/*
 * Turns the display tree into JSON by walking it depth first: dumpNode() writes the fields common
 * to display objects, adds those that depend on the object's kind or effects, and calls itself for
 * each child. dumpRun() wraps one such tree with the stage's measures and the caller's services
 * object, which goes in unchanged.
 */
#include "stage/Dump.h"

#include "stage/Clip.h"
#include "stage/Clock.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/TextField.h"

#include <QJsonArray>

namespace stage {

// Bits above the low 24 are dropped and short values padded with zeros: 0xff gives "#0000ff".
QString colorText(quint32 rgb) {
    return QStringLiteral("#%1").arg(rgb & 0xffffff, 6, 16, QLatin1Char('0'));
}

QJsonObject dumpNode(const DisplayObject& o) {
    QJsonObject n;
    n.insert(QStringLiteral("name"), o.name());
    n.insert(QStringLiteral("type"), QString::fromLatin1(DisplayObject::typeName(o.type())));
    n.insert(QStringLiteral("class"), o.className());
    n.insert(QStringLiteral("x"), o.x());
    n.insert(QStringLiteral("y"), o.y());
    n.insert(QStringLiteral("scaleX"), o.scaleX());
    n.insert(QStringLiteral("scaleY"), o.scaleY());
    n.insert(QStringLiteral("rotation"), o.rotation());
    // The size a user sees: the bounds in the parent's units (its own, for the root).
    const QRectF box = o.bounds(o.parent() ? o.parent() : &o);
    // Width and height come from the bounds as the parent sees them, so the object's own scale and
    // rotation already count in them and must not be applied again.
    n.insert(QStringLiteral("width"), box.width());
    n.insert(QStringLiteral("height"), box.height());
    n.insert(QStringLiteral("alpha"), o.alpha());
    n.insert(QStringLiteral("visible"), o.visible());
    if (auto* clip = dynamic_cast<const Clip*>(&o)) {
        n.insert(QStringLiteral("frame"), clip->currentFrame());
        n.insert(QStringLiteral("playing"), clip->isPlaying());
    }
    if (auto* text = dynamic_cast<const TextField*>(&o)) {
        n.insert(QStringLiteral("text"), text->text());
        n.insert(QStringLiteral("textColor"), colorText(text->textColor()));
    }
    if (const auto& ct = o.colorTransform()) {
        // A colour transform that yields no tint leaves the key out.
        if (auto tint = ct->tint()) n.insert(QStringLiteral("tint"), colorText(*tint));
    }
    if (const auto& b = o.blur())
        n.insert(QStringLiteral("blur"), QJsonArray{b->blurX, b->blurY, b->quality});
    QJsonArray children;
    if (auto* c = dynamic_cast<const Container*>(&o))
        for (const auto& child : c->children()) children.append(dumpNode(*child));
    // Written for childless objects too, as an empty array, so a reader can walk "children"
    // without testing for it.
    n.insert(QStringLiteral("children"), children);
    return n;
}

QJsonObject dumpRun(Runtime& runtime, const DisplayObject* root, const QJsonObject& services) {
    const Stage& s = runtime.stage();
    QJsonObject st;
    st.insert(QStringLiteral("width"), Stage::kWidth);
    st.insert(QStringLiteral("height"), Stage::kHeight);
    st.insert(QStringLiteral("frameRate"), runtime.clock().frameRate());
    st.insert(QStringLiteral("fullScreenHeight"), s.fullScreenHeight());
    st.insert(QStringLiteral("screenWidth"), s.screenSize().width());
    st.insert(QStringLiteral("scale"), s.scale());
    st.insert(QStringLiteral("fullHeightInUnits"), s.fullHeightInUnits());
    QJsonObject out;
    out.insert(QStringLiteral("stage"), st);
    // An explicit null keeps the "root" key present when there is no tree.
    out.insert(QStringLiteral("root"), root ? QJsonValue(dumpNode(*root)) : QJsonValue(QJsonValue::Null));
    out.insert(QStringLiteral("services"), services);
    return out;
}

} // namespace stage
