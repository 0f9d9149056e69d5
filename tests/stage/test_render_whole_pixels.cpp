// Text pixmaps and pictures drawn at scale 1 on whole pixels, and translucent groups' layers
// composed so in bands, are blended with the smooth-pixmap hint off (the host window paints with
// it on). Qt takes such an image through another path
// with the hint than without it: the two must give the very same pixels, and a screen painted
// with the hint must be the screen painted without it, the hint left as it was found.
#include "stage/Container.h"
#include "stage/Picture.h"
#include "stage/Renderer.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/TextField.h"
#include "tests/common/Cases.h"
#include "tests/stage/Parts.h"

#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace stage;

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// What the renderer keeps of a text: antialiased glyphs in the field's colour on transparent
// pixels; of a picture: opaque and translucent areas with soft edges.
QImage textPixmap() {
    QImage img(230, 60, kFormat);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(27);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QColor(0x1d, 0x26, 0x33));
    p.drawText(QPointF(3.3, 38.6), QStringLiteral("Walk-off double, 5-4"));
    return img;
}
QImage picturePixmap() {
    QImage img(90, 70, kFormat);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0x10, 0x2e));
    p.drawEllipse(QRectF(4.5, 3.25, 60, 60));
    p.setBrush(QColor(20, 60, 200, 120));
    p.drawRoundedRect(QRectF(30.3, 20.7, 55, 44), 9, 9);
    return img;
}
// A loading overlay's layer over the whole screen: a translucent cover, an opaque panel with
// soft corners, a wheel's arc and its caption.
QImage layerPixmap() {
    QImage img(320, 120, kFormat);
    img.fill(QColor(10, 20, 30, 150));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(60.5, 20.25, 200, 80), 14, 14);
    p.setPen(QPen(QColor(0xc8, 0x10, 0x2e), 5.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(80.5, 35.5, 48, 48), 30 * 16, 250 * 16);
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(19);
    p.setFont(font);
    p.setPen(QColor(0x1d, 0x26, 0x33));
    p.drawText(QPointF(140.3, 66.6), QStringLiteral("Loading…"));
    return img;
}

enum class Kind { Text, Picture, Layer };

struct BlendCase {
    std::string label;
    Kind kind = Kind::Text;
    double opacity = 1;
    QColor ground;        // what the image is drawn over
    QPoint at;            // where, in the device's pixels
    QRectF clip;          // none when empty
    friend void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.label; }
};

std::vector<BlendCase> blendCases() {
    std::vector<BlendCase> out;
    const std::pair<const char*, double> opacities[] = {{"opaque", 1}, {"almost opaque", 0.999}, {"half", 0.5},
                                                        {"faint", 0.27}, {"fading in", 0.008}};
    const std::pair<const char*, QColor> grounds[] = {{"on white", Qt::white},
                                                      {"on a translucent layer", QColor(30, 90, 160, 128)},
                                                      {"on nothing", Qt::transparent}};
    const std::pair<const char*, QRectF> clips[] = {{"whole", QRectF()},
                                                    {"cut by the list's clip", QRectF(0, 45, 400, 30)},
                                                    {"cut between pixels", QRectF(40.5, 10.25, 90.5, 60.75)}};
    const struct {
        const char* name;
        Kind kind;
        QPoint at;
    } kinds[] = {{"text", Kind::Text, {17, 31}}, {"picture", Kind::Picture, {-12, 8}}, {"layer", Kind::Layer, {0, 0}}};
    for (const auto& k : kinds)
        for (const auto& [o, opacity] : opacities)
            for (const auto& [g, ground] : grounds)
                for (const auto& [c, clip] : clips)
                    out.push_back({std::string(k.name) + " " + o + " " + g + " " + c, k.kind, opacity, ground, k.at, clip});
    // Partly off the device.
    out.push_back({"text over the bottom right edge", Kind::Text, 0.6, Qt::white, QPoint(230, 90), QRectF()});
    out.push_back({"layer shifted up and left", Kind::Layer, 0.85, Qt::white, QPoint(-7, -13), QRectF()});
    return out;
}

QImage blended(const BlendCase& c, bool smooth) {
    QImage screen(320, 120, kFormat);
    screen.fill(c.ground);
    QPainter p(&screen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    if (!c.clip.isEmpty()) p.setClipRect(c.clip);
    p.setOpacity(c.opacity);
    p.drawImage(c.at, c.kind == Kind::Text ? textPixmap() : c.kind == Kind::Picture ? picturePixmap() : layerPixmap());
    return screen;
}

class WholePixelBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(WholePixelBlend, GivesThePixelsOfTheSmoothHintsPath) {
    const QImage withHint = blended(GetParam(), true);
    const QImage without = blended(GetParam(), false);
    ASSERT_EQ(withHint.size(), without.size());
    int differ = 0;
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x)
            differ += withHint.pixel(x, y) != without.pixel(x, y);
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholePixelBlend, ::testing::ValuesIn(blendCases()), cases::ByLabel());

// A page of texts, pictures and an overlay as the host paints it (the smooth hint on): the screen of a
// painter without the hint, and the hint still on afterwards.
TEST(RenderWholePixels, AScreenWithTheSmoothHintIsTheScreenWithout) {
    Stage stage;
    stage.setScreenSize({1280, 2272});
    auto ground = std::make_shared<Shape>();
    ground->graphics().beginFill(0xf2f3f7, 1);
    ground->graphics().drawRect(0, 0, 640, 960);
    ground->graphics().endFill();
    stage.addChild(ground);
    auto list = std::make_shared<Container>();
    list->setPosition(0, 100);
    auto svg = std::make_shared<QSvgRenderer>(QStringLiteral(DUGBY_FIXTURES "/halves.svg"));
    for (int i = 0; i < 4; ++i) {
        list->addChild(parts::html(QStringLiteral("Preview: Dove go for the <i>sweep</i> on Sunday afternoon"), 160.25,
                                   20.5 + 200 * i, i == 2 ? 0.4 : 1));
        auto date = std::make_shared<TextField>();
        TextFormat f;
        f.size = 13;
        f.color = 0x8a94a6;
        date->setFormat(f);
        date->setBox(440, 26);
        date->setText(QStringLiteral("Sun, 14 Jun 2026 08:15:00 -0400"));
        date->setPosition(160, 160 + 200 * i);
        list->addChild(date);
        auto pic = std::make_shared<Picture>(svg, QRectF(0, 0, 40, 20));
        pic->setPosition(600, 60 + 200 * i);
        list->addChild(pic);
    }
    stage.addChild(list);
    // The loading overlay over it all, a translucent group composed from its layer.
    auto overlay = std::make_shared<Container>();
    auto cover = std::make_shared<Shape>();
    cover->graphics().beginFill(0x0a141e, 0.6);
    cover->graphics().drawRect(0, 0, 640, 1136);
    cover->graphics().endFill();
    overlay->addChild(cover);
    auto wheel = std::make_shared<Shape>();
    wheel->graphics().lineStyle(6, 0xc8102e);
    wheel->graphics().drawCircle(320.5, 568.25, 40);
    overlay->addChild(wheel);
    overlay->setAlpha(0.85);
    stage.addChild(overlay);

    // Its composition on the calling thread (under the host's hint) and in bands (without).
    for (const int bands : {1, 4}) {
        SCOPED_TRACE(bands);
        Renderer plain;
        plain.setBands(bands, 1);
        const QImage want = plain.renderStage(stage);
        Renderer host;
        host.setBands(bands, 1);
        QImage got(want.size(), kFormat);
        QPainter p(&got);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        host.renderScreen(p, stage);
        EXPECT_TRUE(p.testRenderHint(QPainter::SmoothPixmapTransform));
        p.end();
        EXPECT_GT(host.lastStats().textsRasterised, 0);
        EXPECT_GT(host.lastStats().layers, 0);
        EXPECT_EQ(host.lastStats().passesBanded > 0, bands > 1);
        EXPECT_EQ(got, want);
    }
}

} // namespace
