#pragma once
// Scenes over several frames, and the screen as a host's painter meets the renderer: over black,
// with the host window's hints, on a plain image, on one of twice the density, or clipped by the
// host before the renderer draws.
#include "stage/Renderer.h"
#include "stage/Stage.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <ostream>
#include <string>

namespace host {

// A scene drawn over a few frames, by a label.
struct Scene {
    const char* label;
    std::function<void(stage::Stage&)> build;
    // Each frame after the first: what moves (nothing: the same tree drawn again, from what the
    // renderer kept of it).
    std::function<void(stage::Stage&, int frame)> step = [](stage::Stage&, int) {};
    friend void PrintTo(const Scene& c, std::ostream* os) { *os << c.label; }
};

enum class Painter { Plain, TwiceTheDensity, CallersClip };

// What a failure names of the screen and painter it was drawn with.
inline std::string traceOf(QSize screen, Painter how) {
    return QStringLiteral("%1 x %2, painter %3").arg(screen.width()).arg(screen.height()).arg(int(how)).toStdString();
}

inline QImage paint(stage::Renderer& r, const stage::Stage& stage, Painter how) {
    QImage img(stage.screenSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    if (how == Painter::TwiceTheDensity) img.setDevicePixelRatio(2);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (how == Painter::CallersClip) p.setClipRect(QRect(10, 21, img.width() - 33, img.height() - 47));
    r.renderScreen(p, stage);
    return img;
}

} // namespace host
