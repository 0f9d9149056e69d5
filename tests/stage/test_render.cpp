// The renderer's pixels: transforms, opacity, colour transforms, blur, masks, each kind of part,
// off-screen pictures and the caches that keep a frame cheap.
#include "stage/Bitmap.h"
#include "stage/Button.h"
#include "stage/Container.h"
#include "stage/Picture.h"
#include "stage/Renderer.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/TextField.h"

#include "tests/stage/Parts.h"

#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace stage;

namespace {

// Draws small trees of parts into images and checks pixels against colours worked out by hand,
// against a plain reference calculation, or against a second drawing. draw() uses a new Renderer
// unless it is handed one; handing over the same one keeps its caches from frame to frame, and
// lastStats() then tells what the latest frame made anew or reused. With the default base one
// stage unit is one pixel, so positions in the tests read directly as pixel places. Most colour
// checks go through near(), which allows for rounding and smoothing.
std::shared_ptr<Shape> square(QRectF r, quint32 rgb, double alpha = 1) { return parts::rect(r, rgb, alpha); }
using parts::holding;

// Draws on a transparent image so that opacity shows in the pixels.
QImage draw(const DisplayObject& root, QSize size = {100, 100}, const QTransform& base = {},
            Renderer* renderer = nullptr) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this the checks for empty places would read
    // leftovers.
    img.fill(Qt::transparent);
    QPainter p(&img);
    Renderer own;
    (renderer ? *renderer : own).render(p, root, base);
    return img;
}

// pixelColor() divides the stored premultiplied colour by its alpha, so half-transparent red reads
// as (255, 0, 0, 128), not (128, 0, 0, 128). The fainter the pixel, the coarser its colour
// becomes.
QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

::testing::AssertionResult near(const QColor& got, const QColor& want, int tol = 3) {
    // The largest difference in any one channel decides, alpha included; a difference equal to the
    // tolerance still passes.
    const int d = std::max({std::abs(got.red() - want.red()), std::abs(got.green() - want.green()),
                            std::abs(got.blue() - want.blue()), std::abs(got.alpha() - want.alpha())});
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got rgba(" << got.red() << "," << got.green() << "," << got.blue()
                                         << "," << got.alpha() << "), want rgba(" << want.red() << ","
                                         << want.green() << "," << want.blue() << "," << want.alpha() << ")";
}

// Every pixel that satisfies pred lies inside r.
bool onlyInside(const QImage& img, const QRect& r, const std::function<bool(QColor)>& pred) {
    // QRect::contains() takes whole pixels: a rectangle at x 10 with width 60 holds x 10 to 69.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (pred(img.pixelColor(x, y)) && !r.contains(x, y)) return false;
    return true;
}

int countWhere(const QImage& img, const std::function<bool(QColor)>& pred) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += pred(img.pixelColor(x, y));
    return n;
}

// Multipliers come first, then offsets, both in the order red, green, blue, alpha. Multipliers are
// factors and offsets are in steps of 0 to 255: red 200 with multiplier 0.5 and offset 10 gives
// 110.
ColorTransform ct(double rm, double gm, double bm, double am, double ro, double go, double bo, double ao) {
    ColorTransform c;
    c.redMultiplier = rm;
    c.greenMultiplier = gm;
    c.blueMultiplier = bm;
    c.alphaMultiplier = am;
    c.redOffset = ro;
    c.greenOffset = go;
    c.blueOffset = bo;
    c.alphaOffset = ao;
    return c;
}

QImage solidImage(QSize size, QColor c) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
}

} // namespace

// ---- colour transforms ----

struct CtCase {
    const char* name;
    QColor source;
    ColorTransform own;
    // Set on the root, above the object that carries `own`; empty leaves the root without a
    // transform.
    std::optional<ColorTransform> parent;
    QColor want;
};

TEST(RenderColorTransform, PixelsOfEachKindOfPart) {
    // The result is value times multiplier plus offset, held to 0 to 255: 200 x 2 becomes 255 and
    // 200 - 250 becomes 0. For the nested case 200 x 0.5 = 100, then 100 x 2 + 50 = 250; the other
    // order would give 225 or less, so the two can be told apart.
    const CtCase cases[] = {
        {"tint keeps the artwork's opacity", QColor(255, 0, 0, 128), ColorTransform::fromColor(0x00ff00), {},
         QColor(0, 255, 0, 128)},
        {"tint of an opaque part", QColor(0, 0, 255), ColorTransform::fromColor(0x336699), {},
         QColor(0x33, 0x66, 0x99)},
        {"multipliers and offsets", QColor(200, 100, 50), ct(0.5, 1, 2, 1, 10, -20, 0, 0), {},
         QColor(110, 80, 100)},
        {"results are clamped", QColor(200, 200, 200), ct(2, 1, 1, 1, 0, 100, -250, 0), {},
         QColor(255, 255, 0)},
        {"alpha multiplier", QColor(255, 0, 0), ct(1, 1, 1, 0.5, 0, 0, 0, 0), {}, QColor(255, 0, 0, 128)},
        {"alpha offset", QColor(255, 0, 0), ct(1, 1, 1, 1, 0, 0, 0, -64), {}, QColor(255, 0, 0, 191)},
        // The object's own transform first, then its parent's.
        {"nested transforms compose inner first", QColor(200, 0, 0), ct(0.5, 1, 1, 1, 0, 0, 0, 0),
         ct(2, 1, 1, 1, 50, 0, 0, 0), QColor(250, 0, 0)},
        {"parent tint over own transform", QColor(200, 0, 0, 200), ct(0.5, 1, 1, 1, 0, 90, 0, 0),
         ColorTransform::fromColor(0x0000ff), QColor(0, 0, 255, 200)},
    };
    // The same transform set on a shape, on a container holding it, and on a bitmap.
    enum Placement { OnShape, OnContainer, OnBitmap };
    for (const CtCase& c : cases) {
        for (Placement where : {OnShape, OnContainer, OnBitmap}) {
            SCOPED_TRACE(std::string(c.name) + (where == OnShape ? " / shape" : where == OnContainer ? " / container" : " / bitmap"));
            DisplayObjectPtr part;
            // A bitmap takes the source colour with its alpha, while a shape takes them apart:
            // rgb() always sets the top byte to opaque, so that byte is masked off and the alpha
            // passed separately.
            if (where == OnBitmap)
                part = std::make_shared<Bitmap>(solidImage({40, 40}, c.source));
            else
                part = square({0, 0, 40, 40}, c.source.rgb() & 0xffffff, c.source.alphaF());
            // The part covers 10 to 50 both ways, so (30, 30) is its middle and (5, 5) lies
            // outside it.
            part->setPosition(10, 10);
            DisplayObjectPtr target = part;
            // The box is there for all three placements, so the tree has the same depth and just
            // the object carrying the transform differs.
            auto box = holding({part});
            if (where == OnContainer) target = box;
            target->setColorTransform(c.own);
            auto root = holding({box});
            if (c.parent) root->setColorTransform(*c.parent);
            const QImage img = draw(*root);
            EXPECT_TRUE(near(at(img, 30, 30), c.want));
            EXPECT_EQ(at(img, 5, 5).alpha(), 0) << "outside the part stays empty";
        }
    }
}

TEST(RenderColorTransform, TintOfOverlappingPartsKeepsTheirCombinedOpacity) {
    auto a = square({0, 0, 60, 60}, 0xff0000, 0.5);
    auto b = square({30, 30, 60, 60}, 0x0000ff, 0.5);
    auto group = holding({a, b});
    group->setColorTransform(ColorTransform::fromColor(0x00ff00));
    const QImage img = draw(*holding({group}));
    EXPECT_TRUE(near(at(img, 10, 10), QColor(0, 255, 0, 128)));
    // Two layers at half opacity let a quarter through, so the overlap is 75 percent opaque: 191
    // of 255. The tint replaces the colour and leaves this alone.
    EXPECT_TRUE(near(at(img, 45, 45), QColor(0, 255, 0, 191)));
}

TEST(RenderColorTransform, GeneralTransformAppliesToTheCompositeOfTheParts) {
    // Blue over red at half opacity each composes to (85, 0, 170, 191); the offset then lifts
    // red. Applied part by part, the red square's red would clamp at 255 and mix differently.
    auto group = holding({square({0, 0, 60, 60}, 0xff0000, 0.5), square({30, 30, 60, 60}, 0x0000ff, 0.5)});
    // In the overlap 85 + 100 gives 185; where red lies alone 255 + 100 stays at 255.
    group->setColorTransform(ct(1, 1, 1, 1, 100, 0, 0, 0));
    const QImage img = draw(*holding({group}));
    EXPECT_TRUE(near(at(img, 45, 45), QColor(185, 0, 170, 191), 4));
    EXPECT_TRUE(near(at(img, 10, 10), QColor(255, 0, 0, 128)));
}

TEST(RenderColorTransform, TintReachesTextAndPictures) {
    auto field = std::make_shared<TextField>();
    TextFormat f;
    f.size = 30;
    f.color = 0x000000;
    f.bold = true;
    field->setFormat(f);
    field->setBox(90, 40);
    field->setText(QStringLiteral("MMM"));
    auto svg = std::make_shared<QSvgRenderer>(QStringLiteral(DUGBY_FIXTURES "/halves.svg"));
    auto pic = std::make_shared<Picture>(svg, QRectF(0, 50, 40, 20));
    auto root = holding({field, pic});
    root->setColorTransform(ColorTransform::fromColor(0x00ff00));
    const QImage img = draw(*root);
    const auto drawn = [](QColor c) { return c.alpha() > 0; };
    const auto green = [](QColor c) { return c.alpha() > 0 && c.green() > 200 && c.red() < 40 && c.blue() < 40; };
    // Without this an image with nothing drawn would pass the next check as 0 equal to 0.
    EXPECT_GT(countWhere(img, drawn), 100);
    // A green pixel is also a drawn one, so equal counts mean that no drawn pixel has another
    // colour, the soft edges of the glyphs included.
    EXPECT_EQ(countWhere(img, drawn), countWhere(img, green)) << "every drawn pixel takes the tint";
}

// ---- opacity ----

TEST(RenderOpacity, MultipliesDownTheTree) {
    auto s = square({0, 0, 50, 50}, 0xff0000);
    s->setAlpha(0.5);
    auto inner = holding({s});
    inner->setAlpha(0.5);
    const QImage img = draw(*holding({inner}));
    // 0.5 x 0.5 x 255 is about 64.
    EXPECT_TRUE(near(at(img, 20, 20), QColor(255, 0, 0, 64)));
}

TEST(RenderOpacity, TranslucentGroupDoesNotShowItsPartsThroughEachOther) {
    // Nested one level deeper than the translucent container, to be sure the group is found
    // below a single child.
    auto parts = holding({square({0, 0, 60, 60}, 0xff0000), square({30, 30, 60, 60}, 0x0000ff)});
    auto faded = holding({parts});
    faded->setAlpha(0.5);
    const QImage img = draw(*holding({faded}));
    // Fading the two parts one by one would let red through here and give about (85, 0, 170, 191).
    // The group has to be put together opaque first and faded as a whole.
    EXPECT_TRUE(near(at(img, 45, 45), QColor(0, 0, 255, 128))) << "the overlap shows only the top part";
    EXPECT_TRUE(near(at(img, 10, 10), QColor(255, 0, 0, 128)));
}

TEST(RenderOpacity, HiddenAndFullyTransparentPartsDrawNothing) {
    auto hidden = square({0, 0, 50, 50}, 0xff0000);
    hidden->setVisible(false);
    auto clear = square({50, 50, 50, 50}, 0xff0000);
    clear->setAlpha(0);
    const QImage img = draw(*holding({hidden, clear}));
    EXPECT_EQ(countWhere(img, [](QColor c) { return c.alpha() > 0; }), 0);
}

// ---- blur ----

namespace {
// A black square covering 40 to 60 both ways, so the whole effect of the blur can be read from
// alpha. The blur is given in stage units, and `base` scales it along with the square.
QImage blurred(std::optional<Blur> b, const QTransform& base = {}, QSize size = {100, 100}) {
    auto s = square({40, 40, 20, 20}, 0x000000);
    s->setBlur(b);
    return draw(*holding({s}), size, base);
}
// Alpha along row y.
std::vector<int> row(const QImage& img, int y) {
    std::vector<int> r;
    for (int x = 0; x < img.width(); ++x) r.push_back(img.pixelColor(x, y).alpha());
    return r;
}
int spread(const std::vector<int>& r) { return int(std::count_if(r.begin(), r.end(), [](int a) { return a > 0; })); }
// The largest jump between neighbours: a hard edge gives 255, a ramp just its slope.
int maxStep(const std::vector<int>& r) {
    int m = 0;
    for (size_t i = 1; i < r.size(); ++i) m = std::max(m, std::abs(r[i] - r[i - 1]));
    return m;
}
// The sharpest bend of the profile: one box pass leaves corners where its ramps begin and end.
int maxBend(const std::vector<int>& r) {
    // This is the second difference, which is 0 along a straight ramp however steep, so it
    // measures corners and not slope.
    int m = 0;
    for (size_t i = 2; i < r.size(); ++i) m = std::max(m, std::abs(r[i] - 2 * r[i - 1] + r[i - 2]));
    return m;
}
} // namespace

TEST(RenderBlur, SpreadsPixelsAndMorePassesAreSmoother) {
    const QImage sharp = blurred(std::nullopt);
    const QImage once = blurred(Blur{10, 10, 1});
    const QImage twice = blurred(Blur{10, 10, 2});
    EXPECT_EQ(spread(row(sharp, 50)), 20);
    // A blur of 10 reaches about 5 pixels past each side, so about 30 pixels are touched; 26
    // leaves room for faint ends that round to 0.
    EXPECT_GT(spread(row(once, 50)), 26);
    EXPECT_GT(at(once, 50, 37).alpha(), 0) << "spreads vertically too";
    // One pass spreads the edge over 11 pixels, about 23 of 255 a step.
    EXPECT_LT(maxStep(row(once, 50)), 60) << "no hard edge is left";
    EXPECT_LT(maxBend(row(twice, 50)) * 3, maxBend(row(once, 50)));
    // A blur moves opacity about; it does not add or lose much of it.
    const auto total = [](const QImage& img) {
        long long t = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) t += img.pixelColor(x, y).alpha();
        return t;
    };
    // Both images have room for the whole blur around the square, so nothing is lost at the
    // borders; the 5 percent is for rounding.
    EXPECT_NEAR(double(total(twice)), double(total(sharp)), total(sharp) * 0.05);
}

TEST(RenderBlur, ZeroBlurChangesNothing) {
    const QImage sharp = blurred(std::nullopt);
    // Compared exactly and without a tolerance: a blur of no width, or of no passes, must leave
    // the pixels as they were.
    EXPECT_EQ(blurred(Blur{0, 0, 3}), sharp);
    EXPECT_EQ(blurred(Blur{10, 10, 0}), sharp);
}

TEST(RenderBlur, OneAxisOnlyAndScaledWithTheDevice) {
    const QImage vertical = blurred(Blur{0, 10, 2});
    EXPECT_EQ(spread(row(vertical, 50)), 20) << "a vertical blur leaves rows alone";
    EXPECT_GT(at(vertical, 50, 36).alpha(), 0);
    const int atOne = spread(row(blurred(Blur{10, 10, 1}), 50));
    // At scale 2 the square covers 80 to 120, so row 100 is its middle, as row 50 is at scale 1.
    // Twice the spread shows that the blur grew with the device.
    const int atTwo = spread(row(blurred(Blur{10, 10, 1}, QTransform::fromScale(2, 2), {200, 200}), 100));
    EXPECT_NEAR(atTwo, 2 * atOne, 4);
}

namespace {
// Box passes of half-width r (the outermost taps weighted by r's fraction) over a line that is
// clear beyond its ends: the blur's definition, at full size.
std::vector<double> boxPasses(std::vector<double> v, double r, int passes) {
    // Splits the half-width into whole taps and a fraction for the two outermost. With r = 2.5
    // there are five full taps and two of weight 0.5, together 6, which is the divisor 2r + 1, so
    // the sum of the line is kept.
    const int R = int(r), n = int(v.size());
    const double frac = r - R;
    const auto at = [&](const std::vector<double>& u, int i) { return i < 0 || i >= n ? 0.0 : u[size_t(i)]; };
    // A half-width of 0 returns the line unchanged, which the blur along one axis relies on.
    for (int p = 0; p < passes && r > 0; ++p) {
        // The pass reads the finished result of the one before, so it must not write into the line
        // it is still reading.
        std::vector<double> out(v.size());
        for (int i = 0; i < n; ++i) {
            double s = frac * (at(v, i - R - 1) + at(v, i + R + 1));
            for (int j = -R; j <= R; ++j) s += at(v, i + j);
            out[size_t(i)] = s / (2 * r + 1);
        }
        v = std::move(out);
    }
    return v;
}
// Walks the size of the first image, so both must have the same size.
int maxDiff(const QImage& a, const QImage& b) {
    int m = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            m = std::max({m, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue()), std::abs(p.alpha() - q.alpha())});
        }
    return m;
}
} // namespace

// A wide blur is run on a smaller copy of the layer and scaled back up; its pixels must still be
// those of the passes at full size, with no steps. A square's blur is one profile across times
// one down, so its middle row is the profile across scaled by the middle of the one down.
TEST(RenderBlur, WideBlursGiveThePixelsOfFullSizePasses) {
    struct Case {
        const char* name;
        Blur blur;
        int tolerance; // of 255
        bool recoloured = false; // a colour transform over the blurred container's composite
    };
    const Case cases[] = {
        {"two passes", {40, 40, 2}, 6},
        {"three passes", {60, 60, 3}, 6},
        {"one pass", {40, 40, 1}, 30}, // the corners of the box's ramps come out rounded
        {"across only", {40, 0, 2}, 6},
        {"a narrow one", {14, 14, 2}, 6},
        {"recoloured after the blur", {40, 40, 2}, 6, true},
    };
    // The widest case reaches 3 passes x 30 = 90 pixels, and the square has 100 clear pixels on
    // each side, so no blur is cut off at the border.
    const QSize size(240, 240);
    std::vector<double> sharp(size_t(size.width()), 0.0); // the square's profile
    for (int i = 100; i < 140; ++i) sharp[size_t(i)] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayObjectPtr part = square({100, 100, 40, 40}, 0x000000);
        // The transform and the blur then both sit on the container, so the blur works on a
        // composite and not on a lone shape.
        if (c.recoloured) {
            part = holding({part});
            part->setColorTransform(ct(0.5, 1, 1, 1, 100, 0, 0, 0)); // leaves the alpha as it is
        }
        part->setBlur(c.blur);
        const QImage img = draw(*holding({part}), size);
        const auto across = boxPasses(sharp, c.blur.blurX / 2, c.blur.quality);
        // The square is as tall as it is wide, so the same profile serves for the way down. For
        // one pass of half-width 20, 40 of the 41 taps at index 120 hit the square, so the middle
        // is 40/41 and the expected alpha there is 255 x (40/41) x (40/41), about 243. With no
        // vertical blur it is 1.
        const double middle = boxPasses(sharp, c.blur.blurY / 2, c.blur.quality)[120];
        const auto got = row(img, 120);
        int worst = 0;
        for (int x = 0; x < size.width(); ++x)
            worst = std::max(worst, std::abs(got[size_t(x)] - int(std::lround(255 * across[size_t(x)] * middle))));
        EXPECT_LE(worst, c.tolerance);
    }
}

// The blur of a subtree is kept while it stays as it was (a blurred page under a sliding panel);
// any change under it, or to its place, shows in the very next frame.
TEST(RenderBlur, KeptBlurShowsEveryChangeUnderItInTheNextFrame) {
    // Keeps a handle on the parts, so a case can change one deep inside the blurred page without
    // searching the tree.
    struct Scene {
        std::shared_ptr<Container> root, page, group, outside;
        std::shared_ptr<Shape> red, blue, panel;
        std::shared_ptr<Button> button;
        std::shared_ptr<Shape> upLook;
        std::shared_ptr<TextField> text;
    };
    // Makes a new tree for each case, so that the change of one case cannot reach the next.
    const auto build = [] {
        Scene s;
        s.red = square({20, 20, 40, 40}, 0xff0000);
        s.blue = square({40, 40, 40, 40}, 0x0000ff);
        // Red and blue overlap from 40 to 60, so swapping their order changes the picture.
        s.group = holding({s.red, s.blue});
        s.upLook = square({0, 0, 30, 30}, 0x00aa00);
        s.button = std::make_shared<Button>();
        s.button->setUpLook(s.upLook);
        s.button->setDownLook(square({0, 0, 30, 30}, 0xffaa00));
        s.button->setPosition(100, 20);
        s.text = std::make_shared<TextField>();
        TextFormat f;
        f.size = 40;
        f.bold = true;
        s.text->setFormat(f);
        s.text->setBox(80, 60);
        s.text->setText(QStringLiteral("MW"));
        s.text->setPosition(20, 100);
        s.page = holding({square({0, 0, 160, 200}, 0xffffff), s.group, s.button, s.text});
        s.page->setBlur(Blur{20, 20, 2});
        s.panel = square({0, 0, 40, 40}, 0x202020);
        // Lies outside the blurred page. When it takes blue as its mask, blue is no longer drawn
        // in the page, so the page's picture changes although the call was made on an object
        // elsewhere.
        s.outside = holding({});
        s.root = holding({s.page, s.panel, s.outside});
        return s;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"a part moves", [](Scene& s) { s.red->setX(60); }},
        {"a part is drawn anew", [](Scene& s) {
             s.blue->graphics().clear();
             s.blue->graphics().beginFill(0x00ffff);
             s.blue->graphics().drawRect(40, 40, 40, 40);
         }},
        {"a part is added", [](Scene& s) { s.group->addChild(square({10, 140, 50, 50}, 0x000000)); }},
        {"a part is taken away", [](Scene& s) { s.group->removeChild(s.red.get()); }},
        {"a part is hidden", [](Scene& s) { s.blue->setVisible(false); }},
        {"parts change places", [](Scene& s) { s.group->swapChildren(s.red.get(), s.blue.get()); }},
        {"a button shows its pressed look", [](Scene& s) { s.button->setShowPressed(true); }},
        {"a button's look is drawn anew", [](Scene& s) {
             s.upLook->graphics().clear();
             s.upLook->graphics().beginFill(0x000000);
             s.upLook->graphics().drawRect(0, 0, 30, 30);
         }},
        {"a text changes", [](Scene& s) { s.text->setText(QString()); }},
        {"a part serves as a mask elsewhere", [](Scene& s) { s.outside->setMask(s.blue); }},
        {"the blurred part moves", [](Scene& s) { s.page->setX(30); }},
        {"its blur changes", [](Scene& s) { s.page->setBlur(Blur{40, 40, 2}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s = build();
        // The same renderer draws all three frames of a case: the first fills the cache, the
        // second may reuse it, and the third must not.
        Renderer kept;
        draw(*s.root, {200, 240}, {}, &kept);
        s.panel->setY(100); // what moves beside the blurred page keeps its blur
        const QImage before = draw(*s.root, {200, 240}, {}, &kept);
        EXPECT_EQ(kept.lastStats().blursReused, 1);
        // The comparison image comes from a new renderer with nothing kept, so it is always
        // blurred afresh.
        EXPECT_LE(maxDiff(before, draw(*s.root, {200, 240})), 2) << "the kept blur is the blur";

        c.change(s);
        const QImage after = draw(*s.root, {200, 240}, {}, &kept);
        // The pixels alone could hide a needless reuse, so the counter is checked as well.
        EXPECT_EQ(kept.lastStats().blursReused, 0);
        EXPECT_LE(maxDiff(after, draw(*s.root, {200, 240})), 2);
        // If the change made no visible difference, an outdated blur would pass the check above.
        EXPECT_GT(maxDiff(after, before), 20) << "the change shows";
    }
}

// ---- masks ----

struct MaskCase {
    const char* name;
    std::function<DisplayObjectPtr()> mask;
    // The outside point often lies within the mask's bounding box, so clipping to bounds would
    // fail. (33, 33) is about 24 from the circle's centre, beyond its radius of 20; (40, 40) lies
    // between the two rectangles; and (60, 60) is past the edge of the turned square, whose
    // corners reach about 14 from (50, 50).
    QPoint inside, outside;
};

TEST(RenderMask, ClipsTheMaskedPartAndIsNotDrawnItself) {
    const MaskCase cases[] = {
        {"rectangle", [] { return square({20, 20, 30, 30}, 0x0000ff); }, {25, 25}, {10, 10}},
        {"two rectangles", [] {
             auto s = std::make_shared<Shape>();
             s->graphics().beginFill(0x0000ff);
             s->graphics().drawRect(0, 0, 20, 20);
             s->graphics().drawRect(60, 60, 20, 20);
             s->graphics().endFill();
             return DisplayObjectPtr(s);
         }, {70, 70}, {40, 40}},
        {"circle", [] {
             auto s = std::make_shared<Shape>();
             s->graphics().beginFill(0x0000ff);
             s->graphics().drawCircle(50, 50, 20);
             s->graphics().endFill();
             return DisplayObjectPtr(s);
         }, {50, 50}, {33, 33}},
        {"rotated rectangle", [] {
             auto s = square({-10, -10, 20, 20}, 0x0000ff);
             s->setPosition(50, 50);
             s->setRotation(45);
             return DisplayObjectPtr(s);
         }, {50, 62}, {60, 60}},
        {"container of parts", [] {
             return DisplayObjectPtr(holding({square({0, 0, 30, 30}, 0x0000ff), square({60, 0, 30, 30}, 0x00ff00)}));
         }, {70, 10}, {45, 10}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto content = square({0, 0, 100, 100}, 0xff0000);
        auto mask = c.mask();
        content->setMask(mask);
        // The mask is also a child, placed after the content, so it would cover the red if it were
        // drawn like other parts.
        const QImage img = draw(*holding({content, mask}));
        EXPECT_TRUE(near(at(img, c.inside.x(), c.inside.y()), QColor(255, 0, 0)));
        EXPECT_EQ(at(img, c.outside.x(), c.outside.y()).alpha(), 0);
        // The content is pure red and the masks are blue or green, so any blue or green in a pixel
        // would come from the mask.
        EXPECT_EQ(countWhere(img, [](QColor p) { return p.alpha() > 0 && (p.blue() > 20 || p.green() > 20); }), 0)
            << "the mask is not drawn";
    }
}

TEST(RenderMask, StaysAtItsOwnPlaceInTheTree) {
    auto mask = square({0, 0, 20, 100}, 0x0000ff);
    auto holder = holding({mask});
    holder->setX(50); // the mask covers x 50..70
    auto content = square({0, 0, 100, 100}, 0xff0000);
    auto moved = holding({content});
    moved->setX(-30); // the content covers x -30..70
    content->setMask(mask);
    // Just x 50 to 70 is in both. The mask is placed by its own parents: moved with the content's
    // parent instead, it would cover x -30 to -10 and nothing would show.
    const QImage img = draw(*holding({moved, holder}));
    EXPECT_TRUE(near(at(img, 60, 50), QColor(255, 0, 0)));
    EXPECT_EQ(at(img, 45, 50).alpha(), 0);
    EXPECT_EQ(at(img, 75, 50).alpha(), 0);
}

// An empty mask is still a mask: it lets nothing through, unlike a part with no mask set.
TEST(RenderMask, MaskWithNoAreaHidesEverything) {
    auto content = square({0, 0, 100, 100}, 0xff0000);
    auto mask = std::make_shared<Shape>();
    content->setMask(mask);
    const QImage img = draw(*holding({content, mask}));
    EXPECT_EQ(countWhere(img, [](QColor p) { return p.alpha() > 0; }), 0);
}

// ---- placement ----

struct PlaceCase {
    const char* name;
    // parentScale is applied to both axes of the container around the part.
    double x, y, rotation, scaleX, scaleY, parentScale;
    QPoint covered, empty;
};

TEST(RenderPlacement, RotationScaleAndNesting) {
    // The square is 10 x 10 from its own origin. Scaled by 3 and 2 at (10, 10) it covers x 10 to
    // 40 and y 10 to 30. In a parent scaled by 2 its position doubles as well, so it covers 20 to
    // 40. A quarter turn or a mirroring at x 50 puts it at x 40 to 50.
    const PlaceCase cases[] = {
        {"translated", 50, 20, 0, 1, 1, 1, {55, 25}, {45, 25}},
        {"rotated a quarter turn clockwise about its origin", 50, 0, 90, 1, 1, 1, {45, 5}, {55, 5}},
        {"scaled", 10, 10, 0, 3, 2, 1, {35, 25}, {35, 35}},
        {"in a scaled parent", 10, 10, 0, 1, 1, 2, {35, 35}, {45, 45}},
        {"mirrored", 50, 0, 0, -1, 1, 1, {45, 5}, {55, 5}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = square({0, 0, 10, 10}, 0xff0000);
        s->setPosition(c.x, c.y);
        s->setRotation(c.rotation);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        auto parent = holding({s});
        parent->setScaleX(c.parentScale);
        parent->setScaleY(c.parentScale);
        const QImage img = draw(*holding({parent}));
        EXPECT_TRUE(near(at(img, c.covered.x(), c.covered.y()), QColor(255, 0, 0)));
        EXPECT_EQ(at(img, c.empty.x(), c.empty.y()).alpha(), 0);
    }
}

TEST(RenderPlacement, PainterScaleForHighDensityScreens) {
    QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
    // The painter now works in 100 x 100 units on 200 x 200 pixels, so the square from 10 to 20
    // covers pixels 20 to 40. The base transform is the identity, so the renderer has to take the
    // doubling from the painter.
    img.setDevicePixelRatio(2);
    img.fill(Qt::transparent);
    QPainter p(&img);
    Renderer r;
    r.render(p, *holding({square({10, 10, 10, 10}, 0xff0000)}), QTransform());
    p.end();
    EXPECT_TRUE(near(img.pixelColor(30, 30), QColor(255, 0, 0)));
    EXPECT_TRUE(near(img.pixelColor(21, 21), QColor(255, 0, 0)));
    EXPECT_EQ(img.pixelColor(41, 41).alpha(), 0);
}

// ---- off-screen pictures ----

TEST(RenderToImage, WhiteBackgroundInTheObjectsOwnCoordinates) {
    auto child = square({0, 0, 10, 10}, 0xff0000);
    child->setPosition(10, 10);
    auto obj = holding({child});
    obj->setPosition(100, 100);
    obj->setScaleX(3);
    obj->setRotation(30);
    // Place, scale, turn and even being hidden are left out when the object itself is drawn to an
    // image, so the child stays at 10 to 20.
    obj->setVisible(false);
    auto root = holding({obj});
    Renderer r;
    const QImage img = r.renderToImage(*obj, {40, 30});
    EXPECT_EQ(img.size(), QSize(40, 30));
    EXPECT_TRUE(near(at(img, 15, 15), QColor(255, 0, 0)));
    EXPECT_TRUE(near(at(img, 2, 2), QColor(255, 255, 255)));
    EXPECT_TRUE(near(at(img, 25, 15), QColor(255, 255, 255)));
}

TEST(RenderToImage, WholeStageShowsAllTopAlignedAndWhatLiesBeyond) {
    Stage st;
    auto corner = square({600, 900, 40, 40}, 0xff0000);
    auto below = square({0, 1000, 40, 40}, 0x0000ff);
    st.addChild(corner);
    st.addChild(below);
    Renderer r;

    // At half size the corner square covers x 300 to 320 and y 450 to 470, so (310, 460) is in it
    // and (290, 440) is on the white background.
    st.setScreenSize({320, 480}); // scale 0.5
    QImage small = r.renderStage(st);
    EXPECT_EQ(small.size(), QSize(320, 480));
    EXPECT_TRUE(near(at(small, 310, 460), QColor(255, 0, 0)));
    EXPECT_TRUE(near(at(small, 290, 440), QColor(255, 255, 255)));

    // The width keeps the scale at 1 and the stage sits at the top, so the square at y 1000, below
    // the 960 units of the stage, comes into view.
    st.setScreenSize({640, 1136}); // 176 units below the stage rectangle show
    QImage tall = r.renderStage(st);
    EXPECT_TRUE(near(at(tall, 620, 920), QColor(255, 0, 0)));
    EXPECT_TRUE(near(at(tall, 20, 1020), QColor(0, 0, 255)));
    EXPECT_TRUE(near(at(tall, 320, 1100), QColor(255, 255, 255)));
}

TEST(RenderToImage, AWindowWiderThanThePageShowsOnlyThePagesColumn) {
    Stage st;
    auto page = square({0, 0, 640, 960}, 0x00ff00);
    auto beside = square({700, 100, 200, 200}, 0xff0000);  // right of the page
    auto before = square({-300, 100, 200, 200}, 0x0000ff); // left of it
    for (const auto& p : {page, beside, before}) st.addChild(p);
    Renderer r;

    st.setScreenSize({1280, 960}); // scale 1, the column from x 320 to 960
    const QImage wide = r.renderStage(st);
    EXPECT_TRUE(near(at(wide, 330, 200), QColor(0, 255, 0)));
    EXPECT_TRUE(near(at(wide, 950, 200), QColor(0, 255, 0)));
    // Shifted by the column's 320, the two outer squares would cover x 20 to 220 and 1020 to 1220,
    // so x 100 and 1100 would show their colours if parts were drawn beside the column.
    for (const int x : {5, 100, 310, 970, 1100, 1275})
        EXPECT_TRUE(near(at(wide, x, 200), Renderer::kSurround)) << x;
    EXPECT_EQ(Renderer::pageColumn(st), QRectF(320, 0, 640, 960));

    // The column takes the full height of the screen, although the page's 960 units fill just 1620
    // of its 2400 pixels.
    st.setScreenSize({1080, 2400}); // scale 1.6875 by the width: the column is the whole screen
    EXPECT_EQ(Renderer::pageColumn(st), QRectF(0, 0, 1080, 2400));
    EXPECT_DOUBLE_EQ(st.fullHeightInUnits(), 2400 / 1.6875);
}

TEST(StagePointer, NoPartBesideThePagesColumnTakesInput) {
    Stage st;
    // The column ends at x 640, so this part can be hit from 600 up to there and not in the rest
    // of its width.
    auto beside = holding({square({600, 0, 300, 100}, 0xff0000)}); // reaches past the column's right edge
    st.addChild(beside);
    int presses = 0, heardByStage = 0;
    beside->addListener(EventType::Press, {&presses, "count"}, [&](Event&) { ++presses; });
    st.addListener(EventType::Press, {&presses, "stage"}, [&](Event&) { ++heardByStage; });
    EXPECT_EQ(st.pointerTarget({620, 50}), beside.get());
    // No part is found here, yet the press below still reaches the stage's own listener: the stage
    // stands in as target when there is none.
    EXPECT_EQ(st.pointerTarget({700, 50}), nullptr);
    st.pointerDown({700, 50});
    st.pointerUp({700, 50});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(heardByStage, 1); // the stage still hears it
    st.pointerDown({620, 50});
    EXPECT_EQ(presses, 1);
}

// ---- text ----

namespace {
std::shared_ptr<TextField> textField(const QString& text, quint32 color, QRectF box, double size = 20) {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.size = size;
    f.color = color;
    f.bold = true;
    t->setFormat(f);
    t->setBox(box.width(), box.height());
    t->setPosition(box.x(), box.y());
    t->setText(text);
    return t;
}
// Asks for red to lead the other channels by more than 60, which soft glyph edges pass as well,
// since their colour is read without the alpha.
bool reddish(QColor c) { return c.alpha() > 0 && c.red() > c.green() + 60 && c.red() > c.blue() + 60; }
bool drawnAt(QColor c) { return c.alpha() > 0; }
} // namespace

TEST(RenderText, DrawnInItsColourWithinItsBox) {
    // Longer than the box: what falls outside is cut off.
    auto t = textField(QStringLiteral("WWWWWWWWWWWW"), 0xff0000, {10, 10, 60, 30});
    const QImage img = draw(*holding({t}));
    EXPECT_GT(countWhere(img, reddish), 30);
    // The rectangle is exactly the box, with no margin, so one pixel of overhang fails.
    EXPECT_TRUE(onlyInside(img, QRect(10, 10, 60, 30), drawnAt));
    EXPECT_GT(countWhere(img, [](QColor c) { return c.alpha() > 0; }), 0);
    EXPECT_GT(countWhere(img, [&](QColor c) { return drawnAt(c) && c.red() > 200 && c.alpha() > 200; }), 10)
        << "solid glyph strokes in the text colour";
}

TEST(RenderText, RotatedTextStaysInItsBox) {
    auto t = textField(QStringLiteral("WWWWWWWW"), 0xff0000, {60, 10, 60, 30});
    t->setRotation(90); // the box now covers x 30..60, y 10..70
    Renderer r;
    const QImage img = draw(*holding({t}), {100, 100}, {}, &r);
    // Turned text does not go through the cached pixmap; it is drawn straight onto the painter and
    // counted separately.
    EXPECT_EQ(r.lastStats().textsDrawnDirect, 1);
    EXPECT_GT(countWhere(img, reddish), 30);
    // The turned box with one pixel added on each side for smoothed edges.
    EXPECT_TRUE(onlyInside(img, QRect(29, 9, 32, 62), drawnAt));
}

TEST(RenderText, EmptyTextDrawsNothing) {
    Renderer r;
    const QImage img = draw(*holding({textField(QString(), 0xff0000, {0, 0, 100, 100})}), {100, 100}, {}, &r);
    EXPECT_EQ(countWhere(img, drawnAt), 0);
    // Both ways of drawing text are counted, so an empty field must be skipped before either of
    // them.
    EXPECT_EQ(r.lastStats().textsRasterised + r.lastStats().textsDrawnDirect, 0);
}

TEST(RenderText, UnchangedTextIsNotLaidOutAgain) {
    auto t = textField(QStringLiteral("Twelve"), 0x000000, {0, 0, 90, 30});
    auto root = holding({t});
    Renderer r;
    const QImage first = draw(*root, {100, 100}, {}, &r);
    EXPECT_EQ(r.lastStats().textsRasterised, 1);
    t->setX(0.2); // moving it a fraction of a pixel keeps the cached pixmap
    const QImage second = draw(*root, {100, 100}, {}, &r);
    // The counters are those of the latest frame and do not add up over frames, so 0 means that
    // this frame laid nothing out.
    EXPECT_EQ(r.lastStats().textsRasterised, 0);
    // Exactly equal pixels show that the pixmap is put on whole pixels and not smeared by the 0.2.
    EXPECT_EQ(first, second);
    t->setText(QStringLiteral("Thirteen"));
    draw(*root, {100, 100}, {}, &r);
    EXPECT_EQ(r.lastStats().textsRasterised, 1);
    draw(*root, {200, 200}, QTransform::fromScale(2, 2), &r);
    EXPECT_EQ(r.lastStats().textsRasterised, 1) << "a new device scale lays it out at that scale";
}

// ---- pictures, bitmaps, buttons ----

TEST(RenderPicture, SvgDrawnIntoItsBoxAndKeptRasterised) {
    auto svg = std::make_shared<QSvgRenderer>(QStringLiteral(DUGBY_FIXTURES "/halves.svg"));
    ASSERT_TRUE(svg->isValid());
    // The box is part of the picture's own space and adds to its position: at x 0 it covers 10 to
    // 70, and after setX(30) it covers 40 to 100.
    auto pic = std::make_shared<Picture>(svg, QRectF(10, 10, 60, 20));
    auto root = holding({pic});
    Renderer r;
    QImage img = draw(*root, {100, 100}, {}, &r);
    EXPECT_TRUE(near(at(img, 15, 20), QColor(255, 0, 0)));
    EXPECT_TRUE(near(at(img, 65, 20), QColor(0, 0, 255)));
    EXPECT_EQ(at(img, 75, 20).alpha(), 0);
    EXPECT_EQ(at(img, 15, 35).alpha(), 0);
    EXPECT_EQ(r.lastStats().picturesRasterised, 1);
    pic->setX(30);
    img = draw(*root, {100, 100}, {}, &r);
    EXPECT_EQ(r.lastStats().picturesRasterised, 0) << "same size on the device: the raster is reused";
    EXPECT_TRUE(near(at(img, 45, 20), QColor(255, 0, 0)));
    EXPECT_EQ(at(img, 35, 20).alpha(), 0);
    pic->setRotation(90); // the box now covers x 0..20, y 10..70
    img = draw(*root, {100, 100}, {}, &r);
    // The turn is clockwise, so the red left end comes to the top. The wider tolerance allows for
    // the smoothing of a turned picture.
    EXPECT_TRUE(near(at(img, 10, 15), QColor(255, 0, 0), 8));
    EXPECT_TRUE(near(at(img, 10, 65), QColor(0, 0, 255), 8));
    EXPECT_EQ(at(img, 25, 40).alpha(), 0);
}

TEST(RenderBitmap, SmoothingOnAndOff) {
    QImage two(2, 1, QImage::Format_ARGB32_Premultiplied);
    two.setPixel(0, 0, qRgb(0, 0, 0));
    two.setPixel(1, 0, qRgb(255, 255, 255));
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "sharp");
        auto b = std::make_shared<Bitmap>(two, smooth);
        b->setScaleX(20);
        b->setScaleY(20);
        // The two pixels become squares of 20, meeting at x 20. Sharp, x 18 is still pure black;
        // smoothed, the colour runs from the middle of one square to the middle of the other, so
        // it is already well on the way to white.
        const QImage img = draw(*holding({b}), {40, 20});
        EXPECT_TRUE(near(at(img, 2, 10), QColor(0, 0, 0), smooth ? 30 : 0));
        const int mid = at(img, 18, 10).red();
        if (smooth) EXPECT_GT(mid, 40);
        else EXPECT_EQ(mid, 0);
    }
}

TEST(RenderButton, DrawsItsCurrentLookInItsOwnSpace) {
    auto up = square({0, 0, 20, 20}, 0xff0000);
    auto down = square({0, 0, 20, 20}, 0x0000ff);
    // The look keeps its own offset inside the button, so pressed it covers x 35 to 55 while the
    // up look covers 30 to 50. That is why x 32 becomes empty and x 52 turns blue.
    down->setX(5);
    auto button = std::make_shared<Button>();
    button->setUpLook(up);
    button->setDownLook(down);
    button->setPosition(30, 30);
    auto root = holding({button});
    QImage img = draw(*root);
    EXPECT_TRUE(near(at(img, 32, 40), QColor(255, 0, 0)));
    button->setShowPressed(true);
    img = draw(*root);
    EXPECT_EQ(at(img, 32, 40).alpha(), 0);
    EXPECT_TRUE(near(at(img, 52, 40), QColor(0, 0, 255)));
}
