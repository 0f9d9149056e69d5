#pragma once
// The display tree as JSON, in the form the scripted runs' `dump` step writes:
// {"stage": {"width", "height", "frameRate", "fullScreenHeight", "screenWidth", "scale",
// "fullHeightInUnits"}, "root": NODE, "services": {...}} (the screen in pixels, the stage's scale
// on it, and the screen's full height in stage units).
// NODE: {"name", "type", "class", "x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible",
// "children"} plus "frame" and "playing" for clips, "text" and "textColor" for text fields,
// "tint" where a colour transform set from one colour is in force, "blur" [h, v, quality] where
// a blur is set.

#include <QJsonObject>

namespace stage {

class DisplayObject;
class Runtime;

QJsonObject dumpNode(const DisplayObject& o);
// root null gives "root": null.
QJsonObject dumpRun(Runtime& runtime, const DisplayObject* root, const QJsonObject& services);

QString colorText(quint32 rgb); // "#rrggbb"

} // namespace stage
