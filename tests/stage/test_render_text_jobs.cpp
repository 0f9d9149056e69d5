// While a walk's drawing is kept to be drawn in bands, new text pixmaps are made by jobs on the
// band pool's threads, each by a layout of its own: the screen must be the one painter's, pixel
// for pixel, for texts of every font, size, look, scale and colour transform, cut by the
// screen's edges, by clips and by their boxes, over frames that reuse, change and share the
// pixmaps, with the same texts laid out, shared and left out as the walk on one thread.
#include "stage/Renderer.h"
#include "stage/Stage.h"
#include "tests/common/Cases.h"
#include "tests/stage/HostScreen.h"
#include "tests/stage/Parts.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

using parts::holding;
using parts::rect;

std::shared_ptr<TextField> field(const QString& text, const TextFormat& f, QRectF box, bool wrap = false) {
    auto t = std::make_shared<TextField>();
    t->setFormat(f);
    t->setBox(box.width(), box.height());
    t->setWordWrap(wrap);
    t->setText(text);
    t->setPosition(box.x(), box.y());
    return t;
}

TextFormat look(const char* font, double size, quint32 color, bool bold = false, bool italic = false,
                Qt::Alignment align = Qt::AlignLeft, double leading = 0) {
    TextFormat f;
    f.font = QString::fromLatin1(font);
    f.size = size;
    f.color = color;
    f.bold = bold;
    f.italic = italic;
    f.align = align;
    f.leading = leading;
    return f;
}

// Rows of texts in several families, sizes (small type from the glyph cache, large type filled
// from outlines), weights, slants, alignments and leadings; wrapped paragraphs; text that needs
// the document (right to left); HTML of the simple subset, HTML that needs the document, and
// HTML that shows nothing; boxes narrower than their text.
std::shared_ptr<Container> typeSheet() {
    auto sheet = holding({rect({0, 0, 640, 1400}, 0xf7f4ee)});
    const char* families[] = {"Roboto", "Roboto Condensed", "DejaVu Serif", "DejaVu Sans Mono"};
    const double sizes[] = {9, 14.5, 23, 40, 72};
    double y = 4.3;
    for (int k = 0; k < 20; ++k) {
        const double size = sizes[k % 5];
        const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        const TextFormat f = look(families[k % 4], size, 0x102030 + 0x0b0907 * k, k % 3 == 1, k % 4 == 2, aligns[k % 3]);
        sheet->addChild(field(QStringLiteral("Harbour Hawks %1 \u2013 7:05 PM").arg(k), f, {6.5 + k % 3, y, 620, size * 1.5}));
        y += size * 1.3 + 3.25;
    }
    const TextFormat para = look("Roboto", 19, 0x333333, false, false, Qt::AlignLeft, 4.5);
    sheet->addChild(field(QStringLiteral("A long paragraph about the game that wraps over several lines in its box, "
                                         "with a very-long-word-that-does-not-fit-anywhere-in-the-box and more.\rA new line."),
                          para, {20.25, 1010.5, 280, 180}, true));
    sheet->addChild(field(QStringLiteral("\u05e9\u05dc\u05d5\u05dd and hello"), look("DejaVu Sans", 26, 0x802020),
                          {330, 1010, 290, 40}));
    sheet->addChild(field(QStringLiteral("Cut by its own narrow box"), look("Roboto", 30, 0x205080, true), {330.5, 1060.3, 120, 28}));
    const auto html = [&](const QString& text, QRectF box) {
        auto t = field(QString(), look("Roboto", 21, 0x1d2633), box, true);
        t->setHtmlText(text);
        sheet->addChild(t);
    };
    html(QStringLiteral("Game <i>one</i> of the <b>series</b> &amp; more"), {330, 1100, 300, 60});
    html(QStringLiteral("<font color=\"#c8102e\">Red</font> and <a href=\"x\">linked</a>"), {330, 1160, 300, 40});
    html(QStringLiteral("<b></b>"), {330, 1200, 300, 40});
    return sheet;
}

// Fields of the same text, look and box (a calendar's days and times), straight and scaled.
std::shared_ptr<Container> calendar(double scale) {
    auto c = std::make_shared<Container>();
    for (int d = 0; d < 35; ++d) {
        const double x = 10.3 + (d % 7) * 88.5, y = (d / 7) * 60.25;
        c->addChild(field(QString::number(d % 9 + 1), look("Roboto", 20, 0x404040), {x, y, 80, 26}));
        c->addChild(field(QStringLiteral("7:05"), look("Roboto Condensed", 14, 0xc8102e, true), {x, y + 28, 80, 20}));
    }
    c->setScaleX(scale);
    c->setScaleY(scale * 1.07);
    c->setPosition(8.5, 1250.25);
    return c;
}

using host::Scene;

const Scene kCases[] = {
    {"a sheet of type, moved between pixels, then some texts changed",
     [](Stage& s) { s.addChild(typeSheet()); },
     [](Stage& s, int frame) {
         auto sheet = std::static_pointer_cast<Container>(s.children().front());
         sheet->setY(-37.37 * frame);
         if (frame == 2) {
             for (size_t i = 1; i < 8; i += 2) static_cast<TextField&>(*sheet->children()[i]).setText(QStringLiteral("Changed"));
             static_cast<TextField&>(*sheet->children()[2]).setTextColor(0x00a000);
         }
     }},
    {"shared texts, scaled, then rescaled and some changed",
     [](Stage& s) {
         s.addChild(rect({0, 0, 640, 1200}, 0xffffff));
         s.addChild(calendar(0.6));
         auto big = calendar(1.37);
         big->setY(50.5);
         s.addChild(big);
     },
     [](Stage& s, int frame) {
         auto big = std::static_pointer_cast<Container>(s.children()[2]);
         if (frame == 1) big->setScaleX(0.93);
         if (frame == 2) {
             for (size_t i = 0; i < big->children().size(); i += 3)
                 static_cast<TextField&>(*big->children()[i]).setText(QStringLiteral("12"));
         }
     }},
    {"colour transforms, tints, a clip, a translucent group and the screen's edges",
     [](Stage& s) {
         s.addChild(rect({0, 0, 640, 1200}, 0xe8eef5));
         ColorTransform tint;
         tint.redMultiplier = tint.greenMultiplier = tint.blueMultiplier = 0;
         tint.redOffset = 200;
         tint.blueOffset = 40;
         ColorTransform other;
         other.blueMultiplier = 0.2;
         other.redOffset = 90;
         other.alphaOffset = -30;
         for (int k = 0; k < 6; ++k) {
             auto t = field(QStringLiteral("Tinted %1").arg(k), look(k % 2 ? "DejaVu Serif" : "Roboto", 18 + 6 * k, 0x203040),
                            {-30.5 + 10 * k, 20.5 + 70 * k, 400, 60});
             t->setColorTransform(k % 2 ? other : tint);
             s.addChild(t);
         }
         auto masked = holding({field(QStringLiteral("Under a mask of a rectangle"), look("Roboto", 34, 0x000000, true), {20, 480, 600, 50})});
         auto mask = rect({0, 490.5, 640, 25}, 0);
         s.addChild(mask);
         masked->setMask(mask);
         s.addChild(masked);
         auto fading = holding({rect({30, 560, 580, 200}, 0x223344),
                                field(QStringLiteral("In a fading group"), look("Roboto", 30, 0xffffff), {60, 600, 500, 50}),
                                field(QStringLiteral("Its second line"), look("Roboto", 22, 0xffd0a0), {60, 660, 500, 40})});
         fading->setAlpha(0.6);
         s.addChild(fading);
         s.addChild(field(QStringLiteral("Off the right edge of the screen"), look("Roboto", 40, 0x800000), {420, 800, 600, 60}));
         s.addChild(field(QStringLiteral("Below the bottom"), look("Roboto", 40, 0x008000), {40, 1120, 600, 300}));
     },
     [](Stage& s, int frame) { s.children()[1]->setX(3.3 * frame); }},
    {"the same text in a blurred page and on it, in either order",
     [](Stage& s) {
         const auto labels = [] {
             auto c = holding({rect({0, 0, 640, 1200}, 0xffffff)});
             for (int k = 0; k < 12; ++k) c->addChild(field(QStringLiteral("Shared %1").arg(k % 4), look("Roboto", 28, 0x1d2633), {40, 20 + 90.5 * k, 300, 40}));
             return c;
         };
         s.addChild(labels());
         auto blurred = labels();
         blurred->setBlur(Blur{12, 12, 1});
         blurred->setAlpha(0.5);
         s.addChild(blurred);
         auto over = labels();
         over->setX(300);
         s.addChild(over);
     },
     [](Stage& s, int frame) { s.children()[1]->setY(2.5 * frame); }},
};

class RenderTextJobs : public ::testing::TestWithParam<Scene> {};

TEST_P(RenderTextJobs, GiveThePixelsOfTheWalksOwnThread) {
    const Scene& c = GetParam();
    const struct {
        QSize screen;
        std::optional<qint64> minWalkPixels;
    } sizes[] = {{{1280, 2272}, std::nullopt}, {{640, 1136}, std::nullopt}, {{333, 601}, 1}};
    int jobs = 0;
    for (const auto& [screen, minWalk] : sizes) {
        for (const host::Painter how : {host::Painter::Plain, host::Painter::TwiceTheDensity}) {
            SCOPED_TRACE(host::traceOf(screen, how));
            Stage stage;
            c.build(stage);
            stage.setScreenSize(screen);
            Renderer one, banded;
            one.setBands(1, 0);
            banded.setBands(6, qint64(1) << 40, minWalk);
            for (int frame = 0; frame < 4; ++frame) {
                if (frame > 0) c.step(stage, frame);
                // Type filled from outlines can come out apart the first time a font engine
                // draws it on a thread: both renderers draw after that.
                Renderer warm;
                warm.setBands(1, 0);
                host::paint(warm, stage, how);
                const QImage want = host::paint(one, stage, how);
                const QImage got = host::paint(banded, stage, how);
                const Renderer::Stats& a = one.lastStats();
                const Renderer::Stats& b = banded.lastStats();
                EXPECT_EQ(a.textJobs, 0);
                jobs += b.textJobs;
                EXPECT_EQ(b.textsRasterised, a.textsRasterised) << "frame " << frame;
                EXPECT_EQ(b.textsShared, a.textsShared) << "frame " << frame;
                EXPECT_EQ(b.textsDrawnDirect, a.textsDrawnDirect) << "frame " << frame;
                EXPECT_EQ(b.layers, a.layers) << "frame " << frame;
                EXPECT_EQ(parts::differingPixels(want, got), 0) << "pixels differ, frame " << frame;
            }
        }
    }
    EXPECT_GT(jobs, 0) << "no text was made by a job";
}

INSTANTIATE_TEST_SUITE_P(Scenes, RenderTextJobs, ::testing::ValuesIn(kCases), cases::ByLabel());

} // namespace
