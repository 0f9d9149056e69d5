#pragma once
// Parts the renderer's tests build their scenes of.
#include "stage/Container.h"
#include "stage/Shape.h"
#include "stage/TextField.h"

#include <QImage>
#include <QRectF>

#include <initializer_list>
#include <memory>

namespace parts {

// A rectangle filled with one colour.
inline std::shared_ptr<stage::Shape> rect(QRectF r, quint32 rgb, double alpha = 1) {
    auto s = std::make_shared<stage::Shape>();
    s->graphics().beginFill(rgb, alpha);
    s->graphics().drawRect(r.x(), r.y(), r.width(), r.height());
    s->graphics().endFill();
    return s;
}

// A rounded card with a two-unit outline.
inline std::shared_ptr<stage::Shape> card(QRectF r, quint32 fill, quint32 line, double corner = 24) {
    auto s = std::make_shared<stage::Shape>();
    s->graphics().lineStyle(2, line);
    s->graphics().beginFill(fill);
    s->graphics().drawRoundRect(r.x(), r.y(), r.width(), r.height(), corner, corner);
    s->graphics().endFill();
    return s;
}

// A line of dark 30-unit text in a 300 x 44 box.
inline std::shared_ptr<stage::TextField> label(const QString& text, double x, double y) {
    auto f = std::make_shared<stage::TextField>();
    stage::TextFormat fmt;
    fmt.size = 30;
    fmt.color = 0x202830;
    f->setFormat(fmt);
    f->setBox(300, 44);
    f->setText(text);
    f->setPosition(x, y);
    return f;
}

// A news title: bold 23-unit HTML text wrapped in a 440 x 74 box.
inline std::shared_ptr<stage::TextField> html(const QString& text, double x, double y, double alpha = 1) {
    auto f = std::make_shared<stage::TextField>();
    stage::TextFormat fmt;
    fmt.size = 23;
    fmt.bold = true;
    fmt.color = 0x1d2633;
    f->setFormat(fmt);
    f->setBox(440, 74);
    f->setWordWrap(true);
    f->setHtmlText(text);
    f->setPosition(x, y);
    f->setAlpha(alpha);
    return f;
}

inline std::shared_ptr<stage::Container> holding(std::initializer_list<stage::DisplayObjectPtr> children) {
    auto c = std::make_shared<stage::Container>();
    for (const auto& ch : children) c->addChild(ch);
    return c;
}

// How many pixels of two frames of one size differ.
inline int differingPixels(const QImage& want, const QImage& got) {
    int differ = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) differ += want.pixel(x, y) != got.pixel(x, y);
    return differ;
}

} // namespace parts
