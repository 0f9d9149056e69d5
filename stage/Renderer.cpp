#include "stage/Renderer.h"

#include "stage/BandPool.h"
#include "stage/Bitmap.h"
#include "stage/Button.h"
#include "stage/Container.h"
#include "stage/DrawList.h"
#include "stage/Picture.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/TextField.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QSvgRenderer>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace stage {
namespace {

constexpr QImage::Format kLayerFormat = QImage::Format_ARGB32_Premultiplied;
// Cached pixmaps larger than this are not kept (a long scrolled text is drawn directly).
constexpr qint64 kMaxCachedPixels = 2048 * 2048;
// Cached pixmaps not drawn for this many frames are dropped.
constexpr quint64 kCacheFrames = 180;
constexpr qint64 kMaxTextBytes = 96ll << 20;

// ---- colour transforms ----

// outer(inner(c)): inner is the object's own transform, outer an ancestor's.
ColorTransform compose(const ColorTransform& inner, const ColorTransform& outer) {
    ColorTransform r;
    r.redMultiplier = inner.redMultiplier * outer.redMultiplier;
    r.greenMultiplier = inner.greenMultiplier * outer.greenMultiplier;
    r.blueMultiplier = inner.blueMultiplier * outer.blueMultiplier;
    r.alphaMultiplier = inner.alphaMultiplier * outer.alphaMultiplier;
    r.redOffset = inner.redOffset * outer.redMultiplier + outer.redOffset;
    r.greenOffset = inner.greenOffset * outer.greenMultiplier + outer.greenOffset;
    r.blueOffset = inner.blueOffset * outer.blueMultiplier + outer.blueOffset;
    r.alphaOffset = inner.alphaOffset * outer.alphaMultiplier + outer.alphaOffset;
    return r;
}

bool rgbIdentity(const ColorTransform& c) {
    return c.redMultiplier == 1 && c.greenMultiplier == 1 && c.blueMultiplier == 1 && c.redOffset == 0
        && c.greenOffset == 0 && c.blueOffset == 0;
}

// Every colour becomes the offsets: the same whether applied to each part or to their composite.
bool tintLike(const ColorTransform& c) {
    return c.redMultiplier == 0 && c.greenMultiplier == 0 && c.blueMultiplier == 0;
}

int channel(double v) { return int(std::clamp(std::lround(v), 0L, 255L)); }

QColor applyRgb(const ColorTransform& c, const QColor& in) {
    return QColor(channel(in.red() * c.redMultiplier + c.redOffset),
                  channel(in.green() * c.greenMultiplier + c.greenOffset),
                  channel(in.blue() * c.blueMultiplier + c.blueOffset), in.alpha());
}

quint64 hashCt(const ColorTransform& c) {
    const double v[] = {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
                        c.redOffset,     c.greenOffset,     c.blueOffset,     c.alphaOffset};
    quint64 h = 1469598103934665603ull;
    for (double d : v) h = (h ^ std::hash<double>{}(d)) * 1099511628211ull;
    return h;
}

// Applies the transform to every drawn (not fully transparent) pixel of a premultiplied image.
void transformPixels(QImage& img, const ColorTransform& c) {
    uchar lr[256], lg[256], lb[256], la[256];
    for (int i = 0; i < 256; ++i) {
        lr[i] = uchar(channel(i * c.redMultiplier + c.redOffset));
        lg[i] = uchar(channel(i * c.greenMultiplier + c.greenOffset));
        lb[i] = uchar(channel(i * c.blueMultiplier + c.blueOffset));
        la[i] = uchar(channel(i * c.alphaMultiplier + c.alphaOffset));
    }
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 0) continue;
            const QRgb u = a == 255 ? p : qUnpremultiply(p);
            const int na = la[a];
            const QRgb n = qRgba(lr[qRed(u)], lg[qGreen(u)], lb[qBlue(u)], na);
            line[x] = na == 255 ? n : qPremultiply(n);
        }
    }
}

// ---- blur ----
//
// A wide blur runs on a copy of the layer made smaller by a factor that grows with the blur's
// half-width (Qt's area-averaging scale), and the result is scaled back up with smooth
// (bilinear) interpolation: a box that wide leaves no detail finer than the small copy's pixels,
// and the work falls with the square of the factor. The small copy's box is narrowed so that
// the whole (averaging down, the passes, interpolating up) spreads as far as the passes alone
// would at full size: the spreads' variances add up. The passes keep each channel as a 32-bit
// count of 256ths, so they don't pile up rounding; a box pass is a running sum, so its cost
// does not grow with its width. The loops work on vectors of four lanes (GCC and Clang vector
// extensions: SSE2, NEON), a pixel's four channels to a vector.

typedef qint32 V4i __attribute__((vector_size(16)));
typedef float V4f __attribute__((vector_size(16)));

template <class V>
void transpose(V& a, V& b, V& c, V& d) {
    const V ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const V cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5), cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// A QRgb's channels by its value's bytes, low first (lane 3 is the alpha), in 256ths.
inline V4i widePixel(QRgb p) {
    return V4i{int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff), int(p >> 24)} << 8;
}

// The image's pixels as vectors of 256ths.
void widen(const QImage& img, V4i* out) {
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        V4i* o = out + size_t(y) * w;
        int x = 0;
        for (; x + 4 <= w; x += 4) { // one channel of four pixels, then turned to a pixel a vector
            V4i p;
            std::memcpy(&p, line + x, sizeof p);
            V4i c0 = (p & 0xff) << 8, c1 = p & 0xff00, c2 = (p >> 8) & 0xff00, c3 = (p >> 16) & 0xff00;
            transpose(c0, c1, c2, c3);
            o[x] = c0;
            o[x + 1] = c1;
            o[x + 2] = c2;
            o[x + 3] = c3;
        }
        for (; x < w; ++x) o[x] = widePixel(line[x]);
    }
}

// The vectors back into premultiplied pixels, rounded, no channel above the alpha.
void narrow(const V4i* in, QImage& img) {
    const int w = img.width(), h = img.height();
    const auto pack = [](V4i c0, V4i c1, V4i c2, V4i c3) {
        const V4i a = (c3 + 128) >> 8;
        const auto byte = [&](V4i c) {
            c = (c + 128) >> 8;
            return c < a ? c : a;
        };
        return byte(c0) | (byte(c1) << 8) | (byte(c2) << 16) | (a << 24);
    };
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const V4i* r = in + size_t(y) * w;
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            V4i c0 = r[x], c1 = r[x + 1], c2 = r[x + 2], c3 = r[x + 3];
            transpose(c0, c1, c2, c3);
            const V4i p = pack(c0, c1, c2, c3);
            std::memcpy(line + x, &p, sizeof p);
        }
        for (; x < w; ++x) {
            const V4i c = r[x];
            line[x] = QRgb(pack(V4i{} + c[0], V4i{} + c[1], V4i{} + c[2], V4i{} + c[3])[0]);
        }
    }
}

inline V4f toFloat(V4i v) { return __builtin_convertvector(v, V4f); }
inline V4i toInt(V4f v) { return __builtin_convertvector(v, V4i); } // truncates

// The weights of a box of half-width r: whole taps, and the outermost two weighted by r's
// fraction, so that a blur grows smoothly with its size.
struct Box {
    int R;
    float inner, outer;
    explicit Box(double r) : R(int(r)), inner(float(1 / (2 * r + 1))), outer(float((r - int(r)) / (2 * r + 1))) {}
};

// One box pass along each row of a w x h copy, in place.
void boxRows(V4i* data, int w, int h, const Box& box, std::vector<V4i>& line) {
    const int R = box.R, pad = R + 2;
    line.assign(size_t(w + 2 * pad), V4i{}); // the ends stay clear
    V4i* L = line.data() + pad;
    for (int y = 0; y < h; ++y) {
        V4i* row = data + size_t(y) * w;
        std::copy(row, row + w, L);
        V4i s{};
        for (int j = -R; j <= R; ++j) s += L[j];
        for (int x = 0; x < w; ++x) {
            row[x] = toInt(toFloat(s) * box.inner + toFloat(L[x - R - 1] + L[x + R + 1]) * box.outer + 0.5f);
            s += L[x + R + 1] - L[x - R];
        }
    }
}

// One box pass down each column of a w x h copy, from src into dst, all columns at once.
void boxColumns(const V4i* src, V4i* dst, int w, int h, const Box& box, std::vector<V4i>& sums) {
    const int R = box.R;
    sums.assign(size_t(w) * 2, V4i{}); // the column sums, then a clear row
    V4i* s = sums.data();
    const V4i* clear = s + w;
    const auto row = [&](int y) { return y < 0 || y >= h ? clear : src + size_t(y) * w; };
    for (int y = 0; y <= std::min(R, h - 1); ++y) {
        const V4i* r = row(y);
        for (int x = 0; x < w; ++x) s[x] += r[x];
    }
    for (int y = 0; y < h; ++y) {
        const V4i* before = row(y - R - 1);
        const V4i* first = row(y - R);
        const V4i* after = row(y + R + 1);
        V4i* out = dst + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            out[x] = toInt(toFloat(s[x]) * box.inner + toFloat(before[x] + after[x]) * box.outer + 0.5f);
            s[x] += after[x] - first[x];
        }
    }
}

struct BlurBuffers {
    std::vector<V4i> a, b, line;
};

// How many pixels of the layer make one of the small copy, for a blur of half-width r over n
// pixels. Two passes or more smooth away what scaling down and up leaves (measured against
// full-size passes: within 5 of 255 at r / 2.5); a single box keeps the corners of its ramps,
// which a smaller copy rounds off, so it is shrunk less.
int blurFactor(double r, int passes, int n) {
    return std::clamp(int(r / (passes > 1 ? 2.5 : 4)), 1, std::max(n, 1));
}

// The half-width of the box that, run `passes` times on the copy made smaller by f, spreads as
// far as a box of half-width r run as many times at full size. A box of half-width r has the
// variance r (r + 1) / 3; averaging f pixels adds (f * f - 1) / 12 and interpolating back up
// about f * f / 6.
double smallRadius(double r, int passes, double f) {
    if (f == 1) return r;
    const double full = passes * r * (r + 1) / 3;
    const double rest = std::max(full - (f * f - 1) / 12 - f * f / 6, 0.0);
    const double q = 3 * rest / (passes * f * f);
    return (std::sqrt(1 + 4 * q) - 1) / 2;
}

// The blur of img, `passes` box passes of half-widths rx, ry (pixels), at the size it is run:
// img itself, or the small copy that stands for it.
QImage blurredCopy(const QImage& img, double rx, double ry, int passes, BlurBuffers& buf) {
    const int w = img.width(), h = img.height();
    const int fx = rx > 0 ? blurFactor(rx, passes, w) : 1, fy = ry > 0 ? blurFactor(ry, passes, h) : 1;
    const int ws = (w + fx - 1) / fx, hs = (h + fy - 1) / fy;
    QImage small = ws == w && hs == h ? img : img.scaled(ws, hs, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (small.format() != QImage::Format_ARGB32_Premultiplied)
        small = small.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const size_t n = size_t(ws) * size_t(hs);
    buf.a.resize(n);
    buf.b.resize(n);
    widen(small, buf.a.data());
    const Box bx(smallRadius(rx, passes, double(w) / ws)), by(smallRadius(ry, passes, double(h) / hs));
    for (int pass = 0; pass < passes; ++pass) {
        if (rx > 0) boxRows(buf.a.data(), ws, hs, bx, buf.line);
        if (ry > 0) {
            boxColumns(buf.a.data(), buf.b.data(), ws, hs, by, buf.line);
            buf.a.swap(buf.b);
        }
    }
    narrow(buf.a.data(), small); // detaches from img when it is img
    return small;
}

// Draws a blurred copy over the rectangle it stands for: smoothly scaled up when it is smaller.
void drawBlurred(QPainter& p, const QRect& r, const QImage& copy) {
    if (copy.size() == r.size()) {
        p.drawImage(r.topLeft(), copy);
        return;
    }
    const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRectF(r), copy);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

// Blurs a premultiplied image in place.
void boxBlur(QImage& img, double rx, double ry, int passes, BlurBuffers& buf) {
    if (img.isNull() || passes <= 0) return;
    const QImage copy = blurredCopy(img, rx, ry, passes, buf);
    if (copy.size() == img.size()) {
        img = copy;
        return;
    }
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    drawBlurred(p, img.rect(), copy);
}

// How far one blur spreads, in device pixels.
// (A blur far wider than any screen looks the same as one a little past it, and is capped there.)
int blurMargin(double r, int passes) { return r > 0 ? std::min((int(std::ceil(r)) + 1) * passes, 512) : 0; }

// How far in from the edge of an opaque area its blur composed at full size may hold less than
// alpha 255, in device pixels of a layer n wide: the passes' reach on the small copy, a small
// pixel more for the area average's overlap and one for the bilinear scaling up's neighbour, in
// whole small pixels, and two pixels more. Inside it an all-opaque area stays exactly 255
// through every step (the passes' weights sum to one in 256ths and round to the nearest).
int blurOpaqueInset(double r, int passes, int n) {
    if (r <= 0) return 0;
    const int f = blurFactor(r, passes, n), small = (n + f - 1) / f;
    const double ratio = double(n) / small;
    const int reach = passes * (int(smallRadius(r, passes, ratio)) + 1) + 2;
    return std::max(int(std::ceil(reach * ratio)) + 2, blurMargin(r, passes) + 2);
}

constexpr int kMaxBlurPasses = 15;
constexpr double kMaxBlurRadius = 256; // device pixels

// Nesting deeper than this is a cycle (a button whose look holds the button): drawn no further.
constexpr int kMaxDepth = 200;

// ---- geometry ----

// The transform from o's space to the space above the top of its tree, and that top.
std::pair<QTransform, const DisplayObject*> chainToTop(const DisplayObject* o) {
    QTransform m;
    const DisplayObject* top = o;
    for (const DisplayObject* p = o; p; p = p->parent()) {
        m = m * p->localTransform();
        top = p;
    }
    return {m, top};
}

// The rectangles a path is made of, when it is nothing but axis-aligned rectangles (as drawRect
// makes them); a lone move of the pen before one is no part of it.
bool pathRects(const QPainterPath& path, std::vector<QRectF>* out) {
    const int n = path.elementCount();
    int i = 0;
    while (i < n) {
        if (!path.elementAt(i).isMoveTo()) return false;
        int end = i + 1;
        while (end < n && path.elementAt(end).isLineTo()) ++end;
        const int points = end - i;
        if (points == 1) { // a pen move with nothing drawn from it
            i = end;
            continue;
        }
        if (points != 4 && points != 5) return false;
        QPointF p[4];
        for (int k = 0; k < 4; ++k) p[k] = path.elementAt(i + k);
        if (points == 5 && QPointF(path.elementAt(i + 4)) != p[0]) return false;
        const QRectF r = QRectF(p[0], p[2]).normalized();
        if (r.width() <= 0 || r.height() <= 0) return false;
        for (int k = 0; k < 4; ++k) {
            const QPointF a = p[k], b = p[(k + 1) % 4];
            if (a.x() != b.x() && a.y() != b.y()) return false; // an edge that is not axis-aligned
            if ((a.x() != r.left() && a.x() != r.right()) || (a.y() != r.top() && a.y() != r.bottom()))
                return false;
        }
        out->push_back(r);
        i = end;
    }
    return true;
}

bool asAxisRect(const QPainterPath& path, QRectF* out) {
    if (path.elementCount() > 6) return false;
    std::vector<QRectF> rects;
    if (!pathRects(path, &rects) || rects.size() != 1) return false;
    *out = rects.front();
    return true;
}

bool scaleTranslateOnly(const QTransform& t);

// A thin straight horizontal or vertical line (a rule, a grid line): drawn as the rectangle it
// covers, which for a line at most two pixels wide looks the same as its round-capped stroke and
// costs a fraction of stroking it.
bool thinRule(const QPainterPath& path, double width, const QTransform& toDevice, QRectF* out) {
    if (path.elementCount() != 2 || !path.elementAt(0).isMoveTo() || !path.elementAt(1).isLineTo()) return false;
    if (!scaleTranslateOnly(toDevice)) return false;
    const QPointF a = path.elementAt(0), b = path.elementAt(1);
    const bool horizontal = a.y() == b.y(), vertical = a.x() == b.x();
    if (horizontal == vertical) return false; // slanted, or a single point
    // Half the width along each axis, in the shape's units; a hairline is one device pixel.
    const double hx = width > 0 ? width / 2 : 0.5 / toDevice.m11();
    const double hy = width > 0 ? width / 2 : 0.5 / toDevice.m22();
    if ((horizontal ? hy * toDevice.m22() : hx * toDevice.m11()) > 1) return false;
    *out = QRectF(a, b).normalized().adjusted(-hx, -hy, hx, hy);
    return true;
}

bool scaleTranslateOnly(const QTransform& t) {
    return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0;
}

// Whether a device rectangle's edges all lie on whole pixels.
bool onWholePixels(const QRectF& r) {
    const auto whole = [](double v) { return std::floor(v) == v; };
    return whole(r.left()) && whole(r.top()) && whole(r.right()) && whole(r.bottom());
}

double scaleX(const QTransform& t) { return std::hypot(t.m11(), t.m12()); }
double scaleY(const QTransform& t) { return std::hypot(t.m21(), t.m22()); }

bool isContainer(const DisplayObject& o) {
    return o.type() == DisplayObject::Type::Container || o.type() == DisplayObject::Type::Clip;
}

bool isLeaf(const DisplayObject& o) { return !isContainer(o) && o.type() != DisplayObject::Type::Button; }

// The image of 32 bits a pixel that p's raster engine paints, which painters of bands can paint
// too; null for any other device.
QImage* rasterImage(QPainter& p) {
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(engine->paintDevice());
    return image->depth() == 32 ? image : nullptr;
}

// A text's pixmap at the scale sx, sy: the box's pixels, or only those that can hold ink: fewer
// to clear, keep and copy every frame, the same pixels on the screen. (A colour transform can
// colour the transparent pixels too: it keeps the whole box.) at: where it lies in the box's
// pixels; a null image when there is nothing to draw.
void textPixmap(const TextLayout& text, const QRectF& box, double sx, double sy, const std::optional<ColorTransform>& ct,
                QImage* image, QPoint* at) {
    QRect px(0, 0, int(std::ceil(box.width() * sx)), int(std::ceil(box.height() * sy)));
    const QRectF ink = ct ? QRectF() : text.inkBounds();
    if (!ink.isEmpty()) px &= QRectF(ink.x() * sx, ink.y() * sy, ink.width() * sx, ink.height() * sy).toAlignedRect();
    *at = px.topLeft();
    *image = QImage();
    if (px.isEmpty()) return;
    *image = QImage(px.size(), kLayerFormat);
    image->fill(Qt::transparent);
    QPainter ip(image);
    ip.setRenderHint(QPainter::Antialiasing, true);
    ip.setRenderHint(QPainter::TextAntialiasing, true);
    ip.translate(-px.topLeft());
    ip.scale(sx, sy);
    ip.translate(-box.topLeft());
    text.draw(ip, box);
    ip.end();
    if (ct) transformPixels(*image, *ct);
}

// A text's pixmap made on a thread of the band pool, from a copy of all that decides it, by a
// layout of its own: the field and its layout stay the walk's thread's.
struct TextJob final : DrawList::Late {
    TextSource source;
    QRectF box;
    double sx = 1, sy = 1;
    std::optional<ColorTransform> ct;
    bool nothing = false; // HTML that holds no text: no pixmap, as the walk would have found

    void make() override {
        const TextLayout text(source);
        nothing = source.isHtml && text.showsNothing();
        if (nothing) return;
        textPixmap(text, box, sx, sy, ct, &image, &offset);
    }
};

} // namespace

// ---- state ----

struct Renderer::Impl {
    // Where drawing goes: the caller's painter or a layer.
    struct Target {
        QPainter* p = nullptr;
        QTransform post;         // device pixels -> the painter's logical coordinates
        QRectF clip;             // the part of the device that can show anything, in pixels
        QTransform rootToDevice; // the reference space -> device pixels
        bool main = false;       // the frame's own target (not a layer): its parts may be culled
        bool exactClip = true;   // what is drawn shows all over clip (no clip path narrows it)
        // Banding: whether the painter's clip is known as whole device pixels (clipPixels; none:
        // not clipped), and where device pixels lie in the image painted. Unknown (a clip path,
        // a rectangle on fractions of pixels, a caller's own clip): nothing is banded.
        bool bandable = false;
        std::optional<QRegion> clipPixels;
        QPoint engineOffset;
        double opacity = -1;     // as last set on the painter
        int smooth = -1;
        bool transformKnown = false;
        QTransform transform;
        // While the walk's drawing is kept to be drawn in bands: the painter's state is set as
        // it would be, and what would paint is kept with it.
        DrawList* list = nullptr;

        // Draws draw(painter), or keeps it with the painter's state and clip. What cannot be
        // kept (under a clip that is not whole pixels) is drawn at once, after what was kept.
        template <class F>
        void paint(F&& draw) {
            if (list && bandable) {
                list->use(*p, clipPixels ? &*clipPixels : nullptr);
                draw(*list);
            } else {
                draw(direct());
            }
        }
        // The painter itself, for what must be drawn on it by the walk's thread (a text laid
        // out, a vector picture): what was kept is drawn first.
        QPainter& direct() {
            if (list) list->flush();
            return *p;
        }

        void setTransform(const QTransform& toDevice) {
            if (transformKnown && transform == toDevice) return;
            p->setTransform(toDevice * post);
            transform = toDevice;
            transformKnown = true;
        }
        void setOpacity(double o) {
            if (o == opacity) return;
            p->setOpacity(o);
            opacity = o;
        }
        void setSmooth(bool s) {
            if (int(s) == smooth) return;
            p->setRenderHint(QPainter::SmoothPixmapTransform, s);
            smooth = int(s);
        }
        // An image at scale 1 on whole pixels. Under the smooth-pixmap hint Qt takes even such
        // an image through its general span path (a few times the work, spread over its thread
        // pool, whose wake-ups cost more than a text's pixmap); without the hint it blends the
        // same pixels directly. The hint is as it was after the draw.
        void drawWhole(QPoint at, const QImage& img) {
            unsmoothed([&] { paint([&](auto& q) { q.drawImage(at, img); }); });
        }
        // The same for an image a job makes before the kept calls are drawn (only while they
        // are kept and bandable); bound holds what it can cover, from at.
        void drawWholeLate(QPoint at, const std::shared_ptr<DrawList::Late>& late, const QRect& bound) {
            unsmoothed([&] {
                list->use(*p, clipPixels ? &*clipPixels : nullptr);
                list->drawLate(at, late, bound);
            });
        }
        template <class F>
        void unsmoothed(F&& draw) {
            const bool smoothWas = smooth == -1 ? p->testRenderHint(QPainter::SmoothPixmapTransform) : smooth == 1;
            if (smoothWas) setSmooth(false);
            draw();
            if (smoothWas) setSmooth(true);
        }
        // What was just set on the painter narrows its clip: these whole device pixels, or (null)
        // something else.
        void narrowClip(const QRegion* r) {
            if (!r) bandable = false;
            else clipPixels = clipPixels ? (*clipPixels & *r) : *r;
        }
        void forget() { // after save/restore: the painter's state is no longer what we set
            opacity = p->opacity();
            smooth = -1;
            transformKnown = false;
        }
    };

    // What the ancestors pass down.
    struct Ctx {
        double opacity = 1;
        // Applied to each part's colours; its alpha part is always the identity (alpha
        // multipliers go into opacity). Only a tint reaches containers; any other transform is
        // carried only into a single leaf.
        std::optional<ColorTransform> ct;
    };

    struct Flags {
        bool ownSpace = false; // the object's own place is not applied (renderToImage)
        bool asMask = false;   // drawn as a mask: its own look and hiding do not count
    };

    struct TextEntry {
        std::weak_ptr<const DisplayObject> owner;
        quint64 revision = 0;
        double sx = 0, sy = 0;
        std::optional<ColorTransform> ct;
        QImage image; // only the part of the box that can hold ink (none: nothing to draw)
        QPoint at;    // where the image lies in the box's pixels
        std::shared_ptr<DrawList::Late> late; // the job making image and at, until the frame's end
        bool laid = false;
        quint64 used = 0;
    };
    struct PictureEntry {
        QPointer<QSvgRenderer> svg;
        QSize size;
        QImage image;
        quint64 used = 0;
    };
    struct CtImageEntry {
        qint64 source = 0;
        ColorTransform ct;
        QImage image;
        quint64 used = 0;
    };
    // A blurred subtree as last drawn, and all that decided it.
    struct BlurEntry {
        quint64 signature = 0;
        QTransform T, rootToDevice, refToTopInverse;
        QRect lr;
        std::optional<ColorTransform> pending;
        double rx = 0, ry = 0, blurScaleX = 0, blurScaleY = 0;
        int passes = 0;
        QImage copy; // the blur at the size it was run
        QImage full; // the same at the layer's size, once it was drawn unchanged twice
        std::vector<QRect> cover; // device pixels it composes at alpha 255
        quint64 used = 0;
    };

    // A translucent group's layer as last drawn, kept while what it holds stands: its alpha is
    // applied when it is composed, so a fading overlay is drawn once. Each part of the group is
    // signed apart with the pixels it covered, so that a part that changes (a spinning wheel)
    // is redrawn only where it was and is.
    struct GroupEntry {
        QTransform T, rootToDevice, refToTopInverse;
        QRect lr;
        std::optional<ColorTransform> pending;
        double blurScaleX = 0, blurScaleY = 0;
        struct Part {
            const DisplayObject* id = nullptr;
            quint64 signature = 0;
            QRect bounds; // device pixels it can cover (empty: none)
        };
        std::vector<Part> parts;
        QImage image;
        quint64 used = 0;
    };

    Renderer::Stats* stats = nullptr;
    // Blurs are sized in stage units and scale with the stage's transform to the device.
    double blurScaleX = 1, blurScaleY = 1;
    int depth = 0;
    qint64 textBytes = 0;

    // The space the base transform maps from, as a chain to the top of its tree.
    const DisplayObject* refTop = nullptr;
    QTransform refToTopInverse;
    bool refInvertible = true;

    std::unordered_set<const DisplayObject*> masksInProgress;
    BlurBuffers blurBuffers; // kept between frames, so a blur allocates nothing

    // Large pure pixel passes (fills, compositions, clearing a layer) run in horizontal bands
    // on a few threads at once. Memory bandwidth grows with the cores: a full screen's fill at
    // 1280 x 2272 takes 2.5 ms on one and about 1 ms on six.
    static constexpr qint64 kMinBandPixels = 1024 * 1024;
    static constexpr int kMinBandRows = 64;
    std::unique_ptr<BandPool> bandPool =
        std::make_unique<BandPool>(std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 6));
    qint64 minBandPixels = kMinBandPixels;
    template <class F>
    bool inBands(const Target& t, const QRectF& area, F&& draw, const QRegion* within = nullptr);
    // A walk's drawing onto a target of this many device pixels or more is kept and drawn in
    // bands (the whole screen from 640 x 1136 up, a blurred page's layer); on a smaller one the
    // bands' painters cost more than they share out.
    static constexpr qint64 kMinWalkPixels = 512 * 1024;
    qint64 minWalkPixels = kMinWalkPixels;
    std::unique_ptr<DrawList> walkList(const Target& t, const QRectF& area) const;
    void drawList(Target& t, std::unique_ptr<DrawList>& list);
    void clearRows(QImage& layer, const QRegion& open) const;

    std::unordered_map<const TextField*, TextEntry> texts;
    // The pixmaps of plain texts by all that decides their pixels, so that fields of the same
    // text, look, box and scale (a calendar's opponents, times and networks) share one layout.
    struct SharedText {
        QImage image;
        QPoint at;
        quint64 used = 0;
        std::shared_ptr<DrawList::Late> late; // as TextEntry's
    };
    std::unordered_map<QByteArray, SharedText> sharedTexts;
    // The texts whose pixmaps jobs make in this frame; at its end their images go into the
    // caches and counts (on this thread).
    std::vector<std::shared_ptr<TextJob>> textJobs;
    std::vector<const TextField*> lateTexts;
    std::vector<QByteArray> lateShared;
    void settleTextJobs();
    std::unordered_multimap<quint64, PictureEntry> pictures;
    std::unordered_multimap<quint64, CtImageEntry> ctImages;
    std::unordered_map<const DisplayObject*, BlurEntry> blurs;
    std::unordered_map<const DisplayObject*, GroupEntry> groups;
    quint64 frame = 0;

    // Hidden parts. A first walk of the frame (planning: nothing is drawn) numbers the parts
    // drawn straight onto the frame's target in drawing order and keeps the opaque rectangles
    // among them that are not small, each as the whole pixels it paints. The drawing walk then
    // skips a part whose pixels all lie under rectangles drawn after it, and fills a large
    // rectangle only where none of them lies: a page's overlapping grounds, a page under a
    // pop-up, a calendar's grid under its day squares and each day's own ground under the
    // square drawn on it. Opaque pixels painted over are the same whatever lay under them, so
    // the frame is too.
    bool culling = true;
    bool planning = false;
    int op = 0;
    struct Occluder {
        int op;
        QRect r;
    };
    std::vector<Occluder> occluders;
    std::vector<QRegion> coverAfter; // [k]: the union of occluders k, k + 1, ...
    // The occluders by the tiles of the target they touch, in drawing order: only one touching
    // the tile of a part's top-left pixel can hold the part whole.
    struct Tiles {
        static constexpr int kSize = 128;
        QPoint origin;
        int cols = 0, rows = 0;
        std::vector<std::vector<int>> cells;
        void build(const QRectF& clip, const std::vector<Occluder>& occluders) {
            origin = QPoint(int(std::floor(clip.left())), int(std::floor(clip.top())));
            cols = std::max(1, int(std::ceil((clip.right() - origin.x()) / kSize)));
            rows = std::max(1, int(std::ceil((clip.bottom() - origin.y()) / kSize)));
            cells.resize(size_t(cols) * size_t(rows));
            for (auto& c : cells) c.clear();
            for (size_t k = 0; k < occluders.size(); ++k) {
                const QRect& r = occluders[k].r;
                const int x0 = std::max(0, (r.left() - origin.x()) / kSize), x1 = std::min(cols - 1, (r.right() - origin.x()) / kSize);
                const int y0 = std::max(0, (r.top() - origin.y()) / kSize), y1 = std::min(rows - 1, (r.bottom() - origin.y()) / kSize);
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) cells[size_t(y) * size_t(cols) + size_t(x)].push_back(int(k));
            }
        }
        const std::vector<int>* at(QPoint p) const {
            const int x = p.x() - origin.x(), y = p.y() - origin.y();
            if (cells.empty() || x < 0 || y < 0 || x / kSize >= cols || y / kSize >= rows) return nullptr;
            return &cells[size_t(y / kSize) * size_t(cols) + size_t(x / kSize)];
        }
    };
    Tiles tiles;
    qint64 minOccluderArea = 0; // the smallest rectangle kept: 1/256 of the target
    qint64 minLargeArea = 0;    // a part worth a region's cost (tested, or filled clipped): 1/64
    static constexpr int kMinSpan = 16;
    static constexpr int kMaxOpenGroundRects = 64; // a ground left in more pieces is filled whole
    // A subtree of many parts: its first and last part, and the union of the rectangles by which
    // the drawing walk tells whether each of its parts can show (reach). A subtree whose reach
    // misses the target's clip draws nothing, so the drawing walk passes it by whole (the months
    // of a strip beside the screen).
    struct Span {
        int first = 0, last = 0;
        QRectF reach;
    };
    std::unordered_map<const DisplayObject*, Span> spans;
    // A blurred subtree's layer planned while planning the frame (its opaque rectangles tell
    // where the blur covers what is under it); the layer's drawing takes the plan as it stands.
    struct LayerPlan {
        quint64 frame = 0;
        QTransform T, rootToDevice;
        QRectF clip;
        QRect lr;
        std::optional<ColorTransform> pending;
        quint64 changes = 0, signature = 0;
        std::vector<QRect> cover;
        std::vector<Occluder> occluders;
        std::vector<QRegion> coverAfter;
        std::unordered_map<const DisplayObject*, Span> spans;
        qint64 minOccluderArea = 0, minLargeArea = 0;
        Tiles tiles;
        bool planned = false;
    };
    std::unordered_map<const DisplayObject*, LayerPlan> layerPlans;
    // Blurred subtrees the last frame kept or left out whole (under a pop-up sliding in): the
    // next plan does not measure them again, which would cost a walk of the page a frame.
    std::unordered_map<const DisplayObject*, quint64> quietBlurs;
    void planBlurredLayer(const DisplayObject& o, const QTransform& T, const QRect& lr,
                          const std::optional<ColorTransform>& pending, double rx, double ry, int passes,
                          int opNo, const Ctx& ctx, const Target& t);
    Target layerTarget(QPainter* p, const QRect& lr, const QRect& within, const Target& t) const;
    QRect layerRect(const DisplayObject& o, const QTransform& T, const Target& t, double rx, double ry, int passes,
                    const DisplayObject* mask, const QTransform& maskParent) const;
    bool blurKept(const BlurEntry& e, quint64 signature, const QTransform& T, const QRect& lr, const Target& t,
                  const std::optional<ColorTransform>& pending, double rx, double ry, int passes) const {
        return !e.copy.isNull() && e.signature == signature && e.T == T && e.lr == lr
            && e.rootToDevice == t.rootToDevice && e.refToTopInverse == refToTopInverse && e.pending == pending
            && e.rx == rx && e.ry == ry && e.passes == passes && e.blurScaleX == blurScaleX
            && e.blurScaleY == blurScaleY;
    }
    // The layer plan made for o this frame, when it stands for this drawing.
    LayerPlan* plannedLayer(const DisplayObject& o, const QTransform& T, const Target& t,
                            const std::optional<ColorTransform>& pending) {
        const auto it = layerPlans.find(&o);
        if (it == layerPlans.end()) return nullptr;
        LayerPlan& k = it->second;
        const bool stands = k.frame == frame && k.changes == DisplayObject::changeCounter() && k.T == T
                         && k.clip == t.clip && k.rootToDevice == t.rootToDevice && k.pending == pending;
        return stands ? &k : nullptr;
    }
    LayerPlan* plannedLayer(const DisplayObject& o, const QTransform& T, const QRect& lr, const Target& t,
                            const std::optional<ColorTransform>& pending) {
        LayerPlan* k = plannedLayer(o, T, t, pending);
        return k && k->lr == lr ? k : nullptr;
    }
    QRectF* planReach = nullptr; // while planning: the reach of the innermost subtree being measured
    void reaches(const QRectF& r) const {
        if (planReach) *planReach = planReach->isNull() ? r : (*planReach | r);
    }

    int nextOp(const Target& t) { return t.main ? op++ : -2; }
    template <class Walk>
    void plan(const Target& t, Walk&& walk, const DisplayObject* root = nullptr);
    struct PlanKey {
        const DisplayObject* root = nullptr;
        quint64 changes = 0;
        QTransform rootToDevice;
        QRectF clip;
        bool on = false;
        bool operator==(const PlanKey&) const = default;
    };
    PlanKey lastPlan;
    void occludes(int opNo, const QRectF& deviceRect, const Ctx& ctx, const Target& t);
    const QRegion* coverOver(int opNo) const;
    bool hidden(int opNo, const QRectF& deviceRect) const;
    std::optional<QRegion> openPart(const QRegion* cover, const QRectF& deviceRect, const Target& t,
                                    int maxRects = 16) const;
    // Whether part opNo, drawn within deviceRect, is hidden where it can show (counted).
    bool culled(int opNo, const QRectF& deviceRect, const Target& t) {
        if (opNo < -1 || !hidden(opNo, deviceRect & t.clip)) return false;
        ++stats->partsHidden;
        return true;
    }

    void begin(const DisplayObject& root, bool ownSpace, const QTransform& rootToDevice);
    void finish();
    void drawNode(const DisplayObject& o, const QTransform& parentToDevice, const Ctx& ctx, Target& t,
                  Flags f);
    void drawContent(const DisplayObject& o, const QTransform& T, const Ctx& ctx, Target& t);
    void drawSpan(const DisplayObject& o, const QTransform& T, const Ctx& ctx, Target& t);
    void drawShape(const Shape& s, const QTransform& T, const Ctx& ctx, Target& t);
    void drawText(const TextField& f, const QTransform& T, const Ctx& ctx, Target& t);
    void drawBitmap(const Bitmap& b, const QTransform& T, const Ctx& ctx, Target& t);
    void drawPicture(const Picture& pic, const QTransform& T, const Ctx& ctx, Target& t);
    template <class F>
    void throughLayer(const QRectF& deviceRect, const ColorTransform& ct, double opacity, Target& t, F&& draw);
    int primitives(const DisplayObject& o, int cap, int level = 0) const;
    QImage drawLayer(const DisplayObject& o, const QTransform& T, const QRect& lr,
                     const std::optional<ColorTransform>& pending, const Target& t);
    void clearOpen(QImage& layer, const QRect& within) const;
    std::optional<QColor> staleLayers;
    void drawBlurredLayer(const DisplayObject& o, const QTransform& T, const QRect& lr,
                          const std::optional<ColorTransform>& pending, double rx, double ry, int passes,
                          double opacity, Target& t, const std::optional<QRegion>& open);
    void paintLayer(QImage& layer, const DisplayObject& o, const QTransform& T, const QRect& lr,
                    const std::optional<ColorTransform>& pending, const Target& t, const QRect& within);
    const QImage& groupLayer(const DisplayObject& o, const QTransform& T, const QRect& lr,
                             const std::optional<ColorTransform>& pending, const Target& t);
    void sign(const DisplayObject& o, quint64& h, int level = 0) const;
    // The subtree's drawing on the device. With `enough`, a walk that has found bounds holding all
    // of that rectangle stops there: what it returns then holds `enough` but may be smaller.
    QRectF deviceBounds(const DisplayObject& o, const QTransform& T, int level = 0,
                        const QRectF* enough = nullptr) const;
    // The blur's half-widths in device pixels and its passes; no passes when it blurs nothing.
    void blurSize(const std::optional<Blur>& b, double* rx, double* ry, int* passes) const {
        *rx = *ry = 0;
        *passes = 0;
        if (!b || b->quality <= 0) return;
        *rx = std::clamp(b->blurX * 0.5 * blurScaleX, 0.0, kMaxBlurRadius);
        *ry = std::clamp(b->blurY * 0.5 * blurScaleY, 0.0, kMaxBlurRadius);
        if (*rx > 0 || *ry > 0) *passes = std::min(b->quality, kMaxBlurPasses);
    }
    // The rectangle outside which a leaf's drawing is not even begun (each draw function tests
    // its part against the clip by it).
    QRectF leafReach(const DisplayObject& o, const QTransform& T) const;
    QTransform maskParentToDevice(const DisplayObject& mask, const QTransform& fallback, const Target& t) const;
    bool rectMask(const DisplayObject& mask, std::vector<QRectF>* rects) const;
    const QImage& transformedImage(const QImage& src, const ColorTransform& ct);
    const QImage& pictureRaster(QSvgRenderer* svg, QSize px);
    void sweep();
    void drawFrame(QPainter& painter, const DisplayObject& root, const QTransform& base, const QRectF* column,
                   const QColor& background);
};

Renderer::Renderer() : d_(std::make_unique<Impl>()) { d_->stats = &stats_; }
Renderer::~Renderer() = default;

void Renderer::clearCaches() {
    d_->texts.clear();
    d_->sharedTexts.clear();
    d_->textBytes = 0;
    d_->pictures.clear();
    d_->ctImages.clear();
    d_->blurs.clear();
    d_->groups.clear();
}

void Renderer::Impl::begin(const DisplayObject& root, bool ownSpace, const QTransform& rootToDevice) {
    *stats = Renderer::Stats{};
    ++frame;
    depth = 0;
    blurScaleX = scaleX(rootToDevice);
    blurScaleY = scaleY(rootToDevice);
    QTransform chain;
    if (ownSpace) {
        std::tie(chain, refTop) = chainToTop(&root);
    } else if (root.parent()) {
        std::tie(chain, refTop) = chainToTop(root.parent());
    } else {
        refTop = &root;
    }
    refToTopInverse = chain.inverted(&refInvertible);
    masksInProgress.clear();
}

void Renderer::Impl::finish() {
    settleTextJobs();
    if (frame % 32 == 0 || textBytes > kMaxTextBytes) sweep();
    // Blurred layers are large: one not drawn in the last two frames goes at once.
    for (auto it = blurs.begin(); it != blurs.end();)
        it = it->second.used + 2 < frame ? blurs.erase(it) : std::next(it);
    for (auto it = groups.begin(); it != groups.end();)
        it = it->second.used + 2 < frame ? groups.erase(it) : std::next(it);
    layerPlans.clear(); // (a plan is for its frame alone)
    for (auto it = quietBlurs.begin(); it != quietBlurs.end();)
        it = it->second + 1 < frame ? quietBlurs.erase(it) : std::next(it);
}

// The pixmaps the frame's jobs made, into the caches and counts (every kept walk is drawn by
// now, so every job has run).
void Renderer::Impl::settleTextJobs() {
    for (const auto& job : textJobs) {
        job->ensure();
        if (job->nothing) continue;
        ++stats->textsRasterised;
        ++stats->textJobs;
    }
    textJobs.clear();
    const auto settle = [](auto& entry) {
        entry.late->ensure();
        entry.image = entry.late->image;
        entry.at = entry.late->offset;
        entry.late.reset();
    };
    for (const TextField* f : lateTexts) {
        const auto it = texts.find(f);
        if (it == texts.end() || !it->second.late) continue;
        settle(it->second);
        textBytes += it->second.image.sizeInBytes();
    }
    lateTexts.clear();
    for (const QByteArray& key : lateShared) {
        const auto it = sharedTexts.find(key);
        if (it != sharedTexts.end() && it->second.late) settle(it->second);
    }
    lateShared.clear();
}

void Renderer::Impl::sweep() {
    const quint64 old = frame > kCacheFrames ? frame - kCacheFrames : 0;
    // Over budget, only the texts of the last frame stay.
    const quint64 keepFrom = textBytes > kMaxTextBytes ? frame : old;
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->second.used < keepFrom || it->second.owner.expired()) {
            textBytes -= it->second.image.sizeInBytes();
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sharedTexts.begin(); it != sharedTexts.end();)
        it = it->second.used < keepFrom ? sharedTexts.erase(it) : std::next(it);
    for (auto it = pictures.begin(); it != pictures.end();)
        it = (it->second.used < old || !it->second.svg) ? pictures.erase(it) : std::next(it);
    for (auto it = ctImages.begin(); it != ctImages.end();)
        it = it->second.used < old ? ctImages.erase(it) : std::next(it);
}

// ---- entry points ----

void Renderer::render(QPainter& painter, const DisplayObject& root, const QTransform& base) {
    d_->drawFrame(painter, root, base, nullptr, QColor());
}

void Renderer::setCulling(bool on) { d_->culling = on; }

void Renderer::setStaleLayers(std::optional<QColor> c) { d_->staleLayers = c; }

void Renderer::setBands(int bands, qint64 minPixels, std::optional<qint64> minWalkPixels) {
    d_->bandPool = std::make_unique<BandPool>(bands);
    d_->minBandPixels = minPixels;
    d_->minWalkPixels = minWalkPixels.value_or(Impl::kMinWalkPixels);
}

// Runs draw(painter) over the target's pixels `area` (device pixels; within `within` too, when
// given) in horizontal bands at once. Each band's painter paints the same image with the
// target painter's transform, opacity, hints and composition, its clip narrowed to the band's
// whole rows: every pixel is computed by the same arithmetic as the target painter would
// (spans still start where they did). False, with nothing drawn, when the pass is small or the
// target's clip or device is not known well enough.
template <class F>
bool Renderer::Impl::inBands(const Target& t, const QRectF& area, F&& draw, const QRegion* within) {
    if (!t.bandable || planning || bandPool->bands() <= 1) return false;
    if constexpr (std::is_invocable_v<F, DrawList&>) {
        if (t.list) { // the whole walk's drawing is drawn in bands
            t.list->use(*t.p, t.clipPixels ? &*t.clipPixels : nullptr, within);
            draw(*t.list);
            return true;
        }
    }
    QRect r = (area & t.clip).toAlignedRect();
    if (qint64(r.width()) * r.height() < minBandPixels) return false;
    QImage* const target = rasterImage(*t.p);
    if (!target) return false;
    const QImage& image = *target;
    QPaintEngine* engine = t.p->paintEngine();
    QRegion clip = t.clipPixels ? *t.clipPixels : QRegion(r);
    if (within) clip &= *within;
    clip = clip.translated(t.engineOffset) & image.rect();
    if (!engine->systemClip().isEmpty()) clip &= engine->systemClip();
    r = r.translated(t.engineOffset) & clip.boundingRect();
    if (r.isEmpty()) return true; // the clip leaves none of it
    const int n = std::min(bandPool->bands(), r.height() / kMinBandRows);
    if (n <= 1) return false;
    const QTransform world = t.p->deviceTransform();
    const QPainter::RenderHints hints = t.p->renderHints();
    const QPainter::CompositionMode mode = t.p->compositionMode();
    const double opacity = t.p->opacity();
    uchar* const bits = const_cast<uchar*>(image.constBits()); // what the target painter paints
    ++stats->passesBanded;
    bandPool->run(n, [&](int i) {
        const int y0 = r.top() + r.height() * i / n, y1 = r.top() + r.height() * (i + 1) / n;
        QImage view(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
        QPainter p(&view);
        p.setRenderHints(p.renderHints(), false);
        p.setRenderHints(hints, true);
        p.setCompositionMode(mode);
        p.setOpacity(opacity);
        p.setClipRegion(clip & QRect(0, y0, image.width(), y1 - y0));
        p.setWorldTransform(world);
        draw(p);
    });
    return true;
}

// A list to keep the walk's drawing onto t in, when the target's pixels within `area` are
// many and known well enough to be drawn in bands.
std::unique_ptr<DrawList> Renderer::Impl::walkList(const Target& t, const QRectF& area) const {
    if (!t.bandable || bandPool->bands() <= 1) return nullptr;
    const QRect r = (area & t.clip).toAlignedRect();
    if (qint64(r.width()) * r.height() < minWalkPixels) return nullptr;
    QImage* const image = rasterImage(*t.p);
    if (!image) return nullptr;
    QPaintEngine* engine = t.p->paintEngine();
    const QRegion visible = engine->systemClip().isEmpty() ? QRegion(image->rect()) : engine->systemClip();
    return std::make_unique<DrawList>(*bandPool, *image, visible, t.engineOffset);
}

// Draws what the walk kept for t, and draws straight onto it from then on.
void Renderer::Impl::drawList(Target& t, std::unique_ptr<DrawList>& list) {
    if (!list) return;
    list->flush();
    stats->walksBanded += list->bandedRuns();
    stats->passesBanded += list->bandedRuns();
    t.list = nullptr;
    list.reset();
}

// The frame, over the column filled with the background first when one is given (the column
// then clips the tree's drawing); the fill is left out where the frame paints over it all.
void Renderer::Impl::drawFrame(QPainter& painter, const DisplayObject& root, const QTransform& base,
                               const QRectF* column, const QColor& background) {
    if (!painter.isActive()) return;
    painter.save();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform toPixels = painter.worldTransform() * QTransform::fromScale(dpr, dpr);
    Target t;
    t.p = &painter;
    t.post = QTransform::fromScale(1 / dpr, 1 / dpr);
    t.rootToDevice = base * toPixels;
    t.main = true;
    if (painter.device())
        t.clip = QRectF(0, 0, painter.device()->width() * dpr, painter.device()->height() * dpr);
    else
        t.clip = QRectF(-1e6, -1e6, 2e6, 2e6);
    if (painter.hasClipping()) t.clip &= toPixels.mapRect(painter.clipBoundingRect());
    if (column) t.clip &= toPixels.mapRect(*column);
    // Large passes may be banded when nothing but the column clips the painter and device
    // pixels lie on whole pixels of what it paints.
    const QTransform toEngine = t.post * painter.deviceTransform();
    if (!painter.hasClipping() && painter.worldTransform().isIdentity() && toEngine.type() <= QTransform::TxTranslate
        && std::floor(toEngine.dx()) == toEngine.dx() && std::floor(toEngine.dy()) == toEngine.dy()) {
        t.bandable = true;
        t.engineOffset = QPoint(int(toEngine.dx()), int(toEngine.dy()));
        if (column) {
            const QRectF c = toPixels.mapRect(*column);
            if (onWholePixels(c))
                t.clipPixels = QRegion(c.toRect());
            else
                t.bandable = false;
        }
    }
    begin(root, false, t.rootToDevice);
    plan(t, [&](Target& pt) { drawNode(root, pt.rootToDevice, Ctx{}, pt, Flags{}); }, &root);
    std::unique_ptr<DrawList> list = walkList(t, t.clip);
    t.list = list.get();
    if (column) {
        if (!culled(-1, toPixels.mapRect(*column), t)) t.paint([&](auto& p) { p.fillRect(*column, background); });
        painter.setClipRect(*column, Qt::IntersectClip);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    t.forget();
    drawNode(root, t.rootToDevice, Ctx{}, t, Flags{});
    drawList(t, list);
    finish();
    painter.restore();
}

template <class Walk>
void Renderer::Impl::plan(const Target& t, Walk&& walk, const DisplayObject* root) {
    // Nothing in any tree changed since the last plan of this same frame: it stands.
    const PlanKey key{root, DisplayObject::changeCounter(), t.rootToDevice, t.clip, culling && t.main};
    if (root && lastPlan == key) {
        op = 0;
        return;
    }
    lastPlan = root ? key : PlanKey{};
    occluders.clear();
    coverAfter.clear();
    spans.clear();
    op = 0;
    if (!culling || !t.main) return;
    minOccluderArea = qint64(t.clip.width() * t.clip.height() / 256);
    minLargeArea = qint64(t.clip.width() * t.clip.height() / 64);
    Target pt = t;
    planning = true;
    walk(pt);
    planning = false;
    op = 0;
    coverAfter.resize(occluders.size());
    for (size_t k = occluders.size(); k-- > 0;)
        coverAfter[k] = k + 1 < occluders.size() ? coverAfter[k + 1].united(occluders[k].r) : QRegion(occluders[k].r);
    tiles.build(t.clip, occluders);
}

// Keeps what an opaque rectangle drawn as part opNo paints in whole pixels, when it is large.
void Renderer::Impl::occludes(int opNo, const QRectF& deviceRect, const Ctx& ctx, const Target& t) {
    if (opNo < 0 || !t.exactClip || ctx.opacity < 1) return;
    const QRectF r = deviceRect & t.clip;
    const QRect inner(QPoint(int(std::ceil(r.left())), int(std::ceil(r.top()))),
                      QPoint(int(std::floor(r.right())) - 1, int(std::floor(r.bottom())) - 1));
    if (inner.isEmpty() || qint64(inner.width()) * inner.height() < minOccluderArea) return;
    occluders.push_back({opNo, inner});
}

// The pixels that opaque rectangles drawn after part opNo paint over, or null for none.
const QRegion* Renderer::Impl::coverOver(int opNo) const {
    if (opNo < -1 || planning) return nullptr;
    const auto it = std::upper_bound(occluders.begin(), occluders.end(), opNo,
                                     [](int n, const Occluder& o) { return n < o.op; });
    return it == occluders.end() ? nullptr : &coverAfter[size_t(it - occluders.begin())];
}

// The pixels of a large rectangle that nothing opaque drawn later paints over, when that is
// much less than the whole; nothing when the whole is to be filled.
std::optional<QRegion> Renderer::Impl::openPart(const QRegion* cover, const QRectF& deviceRect,
                                                const Target& t, int maxRects) const {
    if (!cover || deviceRect.isEmpty() || !t.post.isIdentity()) return std::nullopt;
    const QRect onPixels = (deviceRect & t.clip).toAlignedRect();
    const qint64 area = qint64(onPixels.width()) * onPixels.height();
    if (area < minLargeArea || !cover->boundingRect().intersects(onPixels)) return std::nullopt;
    QRegion open = QRegion(onPixels).subtracted(*cover);
    if (open.rectCount() > maxRects) return std::nullopt;
    qint64 left = 0;
    for (const QRect& r : open) left += qint64(r.width()) * r.height();
    if (left * 4 > area * 3) return std::nullopt;
    return open;
}

bool Renderer::Impl::hidden(int opNo, const QRectF& deviceRect) const {
    const QRegion* cover = coverOver(opNo);
    if (!cover) return false;
    const QRect need = deviceRect.toAlignedRect();
    if (!cover->boundingRect().contains(need)) return false;
    if (const std::vector<int>* near = tiles.at(need.topLeft())) {
        const int from = int(cover - coverAfter.data());
        for (auto it = std::lower_bound(near->begin(), near->end(), from); it != near->end(); ++it)
            if (occluders[size_t(*it)].r.contains(need)) return true;
    }
    // Under several rectangles together: worth the region's cost only for a large part.
    if (qint64(need.width()) * need.height() < minLargeArea) return false;
    return QRegion(need).subtracted(*cover).isEmpty();
}

QImage Renderer::renderToImage(const DisplayObject& obj, QSize size) {
    QImage img(size.expandedTo(QSize(0, 0)), kLayerFormat);
    if (img.isNull()) return img;
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Impl::Target t;
    t.p = &painter;
    t.clip = QRectF(img.rect());
    t.forget();
    d_->begin(obj, true, QTransform());
    Impl::Flags f;
    f.ownSpace = true;
    d_->drawNode(obj, QTransform(), Impl::Ctx{}, t, f);
    d_->finish();
    return img;
}

QTransform Renderer::showAllTransform(const Stage& stage) {
    const double s = stage.scale();
    const QPointF o = stage.stageOrigin();
    return QTransform(s, 0, 0, s, o.x(), o.y());
}

QRectF Renderer::pageColumn(const Stage& stage) {
    const double s = stage.scale();
    return {stage.stageOrigin().x(), 0, Stage::kWidth * s, double(stage.screenSize().height())};
}

void Renderer::renderScreen(QPainter& painter, const Stage& stage, QColor background) {
    const QRectF screen(QPointF(0, 0), QSizeF(stage.screenSize()));
    const QRectF column = pageColumn(stage);
    painter.save();
    painter.fillRect(QRectF(screen.left(), 0, column.left() - screen.left(), screen.height()), kSurround);
    painter.fillRect(QRectF(column.right(), 0, screen.right() - column.right(), screen.height()), kSurround);
    d_->drawFrame(painter, stage, showAllTransform(stage), &column, background);
    painter.restore();
}

QImage Renderer::renderStage(const Stage& stage, QColor background) {
    QImage img(stage.screenSize().expandedTo(QSize(0, 0)), kLayerFormat);
    if (img.isNull()) return img;
    QPainter painter(&img);
    renderScreen(painter, stage, background);
    return img;
}

// ---- the walk ----

void Renderer::Impl::drawNode(const DisplayObject& o, const QTransform& parentToDevice, const Ctx& ctx,
                              Target& t, Flags f) {
    if (!f.asMask) {
        // A mask is not drawn as content; what renderToImage is asked for is drawn all the same.
        if (!f.ownSpace && (!o.visible() || o.isMask())) return;
    }
    if (depth > kMaxDepth) return;
    if (planning && !f.ownSpace && !f.asMask && isLeaf(o) && o.type() != DisplayObject::Type::Shape && !o.mask()) {
        // A text, bitmap or picture covers nothing: planning counts it as the one part that
        // the drawing walk will count, without working out its place.
        const auto& own = o.colorTransform();
        const bool changed = own && !own->isIdentity();
        const bool layered = changed && own->alphaOffset != 0;
        const double alpha = o.alpha() * (changed && !layered ? std::max(0.0, own->alphaMultiplier) : 1.0);
        if ((alpha > 0 || layered) && !t.clip.isEmpty()) {
            ++op;
            if (planReach) reaches(leafReach(o, o.localTransform() * parentToDevice));
        }
        return;
    }
    struct Nesting {
        int& d;
        explicit Nesting(int& depth) : d(depth) { ++d; }
        ~Nesting() { --d; }
    } nesting(depth);
    const QTransform T = f.ownSpace ? parentToDevice : o.localTransform() * parentToDevice;

    // Opacity and colour.
    double alpha = f.asMask ? 1.0 : o.alpha();
    std::optional<ColorTransform> pending = ctx.ct;
    std::optional<ColorTransform> layerCt;
    const auto& own = o.colorTransform();
    if (!f.asMask && own && !own->isIdentity()) {
        ColorTransform c = pending ? compose(*own, *pending) : *own;
        pending.reset();
        if (c.alphaOffset != 0) {
            layerCt = c;
        } else {
            alpha *= std::max(0.0, c.alphaMultiplier);
            c.alphaMultiplier = 1;
            // A tint gives the same pixels applied part by part as over the composite, and a
            // single leaf takes any transform exactly; anything else needs the composite.
            if (rgbIdentity(c)) {
            } else if (tintLike(c) || isLeaf(o)) {
                pending = c;
            } else {
                layerCt = c;
            }
        }
    }
    if (alpha <= 0 && !layerCt) return;
    alpha = std::min(alpha, 1.0);

    // Blur, in device pixels (it scales with the stage, not with the object's own scale).
    double rx = 0, ry = 0;
    int passes = 0;
    if (!f.asMask) blurSize(o.blur(), &rx, &ry, &passes);

    // Mask: a clip when it is made of rectangles, a layer otherwise.
    std::shared_ptr<DisplayObject> mask = f.asMask ? nullptr : o.mask();
    if (mask && masksInProgress.count(mask.get())) mask.reset();
    QTransform maskParent;
    bool maskLayer = false;
    bool clipped = false;
    const QRectF savedClip = t.clip;
    const bool savedExact = t.exactClip;
    const bool savedBandable = t.bandable;
    const std::optional<QRegion> savedClipPixels = t.clipPixels;
    if (mask) {
        maskParent = maskParentToDevice(*mask, parentToDevice, t);
        const QTransform maskToDevice = mask->localTransform() * maskParent;
        std::vector<QRectF> rects;
        if (rectMask(*mask, &rects)) {
            if (rects.empty()) return; // a mask with no area hides everything
            if (!planning) {
                t.p->save();
                t.forget();
            }
            clipped = true;
            QRectF bound;
            if (rects.size() == 1 && scaleTranslateOnly(maskToDevice)) {
                const QRectF r = maskToDevice.mapRect(rects.front());
                if (!planning) {
                    t.setTransform(QTransform());
                    t.p->setClipRect(r, Qt::IntersectClip);
                    const QRegion pixels(r.toRect());
                    t.narrowClip(onWholePixels(r) && t.post.isIdentity() ? &pixels : nullptr);
                }
                bound = r;
            } else {
                QPainterPath path;
                for (const QRectF& r : rects) path.addRect(r);
                path.setFillRule(Qt::WindingFill);
                if (!planning) {
                    t.setTransform(maskToDevice);
                    t.p->setClipPath(path, Qt::IntersectClip);
                    t.narrowClip(nullptr);
                }
                bound = maskToDevice.mapRect(path.boundingRect());
                t.exactClip = false; // the clip is narrower than its bound
            }
            t.clip &= bound;
        } else {
            maskLayer = true;
        }
    }

    const bool group = alpha < 1 && !f.asMask && primitives(o, 2) > 1;
    const bool needLayer = layerCt || passes > 0 || maskLayer || group;

    if (t.clip.isEmpty()) {
    } else if (!needLayer) {
        Ctx inner{ctx.opacity * alpha, pending};
        drawSpan(o, T, inner, t);
    } else if (const int opNo = nextOp(t); planning || culled(opNo, t.clip, t)) {
        // (covered wherever it could show: its bounds are not even measured; nor, planning, is
        // its reach: the subtrees holding it are never passed by)
        if (!planning && passes > 0) quietBlurs[&o] = frame;
        if (planning) {
            reaches(QRectF(-1e9, -1e9, 2e9, 2e9));
            // A blur composed at full opacity covers what is under its opaque interior.
            const auto quiet = quietBlurs.find(&o);
            if (passes > 0 && !layerCt && !maskLayer && ctx.opacity * alpha >= 1 && t.main && culling
                && (quiet == quietBlurs.end() || quiet->second + 1 < frame))
                if (const QRect lr = layerRect(o, T, t, rx, ry, passes, nullptr, maskParent); !lr.isEmpty())
                    planBlurredLayer(o, T, lr, pending, rx, ry, passes, opNo, ctx, t);
        }
    } else {
        // (a blurred layer's place was measured while planning)
        const LayerPlan* planned = passes > 0 && !layerCt && !maskLayer ? plannedLayer(o, T, t, pending) : nullptr;
        const QRect lr = planned ? planned->lr
                                 : layerRect(o, T, t, rx, ry, passes, maskLayer ? mask.get() : nullptr, maskParent);
        if (lr.isEmpty() || culled(opNo, lr, t)) {
        } else if (passes > 0 && !layerCt && !maskLayer) {
            drawBlurredLayer(o, T, lr, pending, rx, ry, passes, ctx.opacity * alpha, t,
                             openPart(coverOver(opNo), lr, t));
        } else if (!layerCt && !maskLayer && passes == 0 && masksInProgress.empty()) {
            const QImage& layer = groupLayer(o, T, lr, pending, t);
            ++stats->layers;
            t.setTransform(QTransform());
            t.setOpacity(ctx.opacity * alpha);
            // On whole pixels at scale 1. In bands each band blends its rows directly, as the
            // text pixmaps are blended: under the host's smooth-pixmap hint Qt would hand every
            // band's rows to its own thread pool again (a band's painter is its own). Not in
            // bands the hint stays: then Qt's pool spreads a large layer faster than one thread.
            const auto band = [&](QPainter& p) {
                p.setRenderHint(QPainter::SmoothPixmapTransform, false);
                p.drawImage(lr.topLeft(), layer);
            };
            if (t.list && t.bandable) t.drawWhole(lr.topLeft(), layer); // (kept for the walk's bands)
            else if (!inBands(t, lr, band)) t.direct().drawImage(lr.topLeft(), layer);
        } else {
            const QTransform shift = QTransform::fromTranslate(-lr.x(), -lr.y());
            QImage layer = drawLayer(o, T, lr, pending, t);
            if (passes > 0) boxBlur(layer, rx, ry, passes, blurBuffers);
            if (layerCt) transformPixels(layer, *layerCt);
            if (maskLayer) {
                QImage m(lr.size(), kLayerFormat);
                m.fill(Qt::transparent);
                {
                    QPainter mp(&m);
                    mp.setRenderHint(QPainter::Antialiasing, true);
                    Target mt;
                    mt.p = &mp;
                    mt.clip = QRectF(m.rect());
                    mt.rootToDevice = t.rootToDevice * shift;
                    mt.forget();
                    masksInProgress.insert(mask.get());
                    Flags mf;
                    mf.asMask = true;
                    drawNode(*mask, maskParent * shift, Ctx{}, mt, mf);
                    masksInProgress.erase(mask.get());
                }
                QPainter lp(&layer);
                lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                lp.drawImage(0, 0, m);
            }
            ++stats->layers;
            t.setTransform(QTransform());
            t.setOpacity(ctx.opacity * alpha);
            const auto compose = [&](auto& p) { p.drawImage(lr.topLeft(), layer); };
            if (!inBands(t, lr, compose)) t.paint(compose);
        }
    }

    if (clipped) {
        if (!planning) {
            t.p->restore();
            t.forget();
        }
        t.clip = savedClip;
        t.exactClip = savedExact;
        t.bandable = savedBandable;
        t.clipPixels = savedClipPixels;
    }
}

// The device pixels of a subtree's layer. Only the part within the clip and the blur's reach
// counts: a page reaching past the screen all round (a strip of months beside it) is not
// measured further.
QRect Renderer::Impl::layerRect(const DisplayObject& o, const QTransform& T, const Target& t, double rx, double ry,
                                int passes, const DisplayObject* mask, const QTransform& maskParent) const {
    const int mx = blurMargin(rx, passes), my = blurMargin(ry, passes);
    QRectF area = deviceBounds(o, T, 0, culling ? &t.clip : nullptr).adjusted(-1 - mx, -1 - my, 1 + mx, 1 + my);
    area &= t.clip.adjusted(-mx, -my, mx, my);
    if (mask) area &= deviceBounds(*mask, mask->localTransform() * maskParent).adjusted(-1, -1, 1, 1);
    return area.toAlignedRect();
}

// Clears a new layer where its planned parts paint nothing opaque. Its opaque rectangles paint
// their whole pixels over whatever the layer held there, so those need no clearing: a blurred
// page's layer is larger than the screen, and clearing memory that is then painted over again
// cost as much as a third of drawing the page into it.
void Renderer::Impl::clearOpen(QImage& layer, const QRect& within) const {
    if (coverAfter.empty() && within == layer.rect() && qint64(layer.width()) * layer.height() < minBandPixels) {
        layer.fill(Qt::transparent);
        return;
    }
    clearRows(layer, coverAfter.empty() ? QRegion(within) : QRegion(within).subtracted(coverAfter.front()));
}

// Clears the layer's pixels `open`, a large layer in bands of rows at once.
void Renderer::Impl::clearRows(QImage& layer, const QRegion& open) const {
    uchar* const bits = layer.bits();
    const qsizetype bpl = layer.bytesPerLine();
    const auto clear = [&](int y0, int y1) {
        for (const QRect& r : open)
            for (int y = std::max(r.top(), y0); y <= std::min(r.bottom(), y1 - 1); ++y)
                std::memset(bits + y * bpl + qsizetype(r.left()) * 4, 0, size_t(r.width()) * 4);
    };
    const QRect box = open.boundingRect();
    const int n = qint64(box.width()) * box.height() < minBandPixels ? 1 : std::min(bandPool->bands(), box.height() / kMinBandRows);
    if (n <= 1) {
        clear(box.top(), box.bottom() + 1);
        return;
    }
    ++stats->passesBanded;
    bandPool->run(n, [&](int i) { clear(box.top() + box.height() * i / n, box.top() + box.height() * (i + 1) / n); });
}

// The subtree drawn into a clear layer covering lr (device pixels).
QImage Renderer::Impl::drawLayer(const DisplayObject& o, const QTransform& T, const QRect& lr,
                                 const std::optional<ColorTransform>& pending, const Target& t) {
    QImage layer(lr.size(), kLayerFormat);
    if (layer.isNull()) return layer;
    paintLayer(layer, o, T, lr, pending, t, layer.rect());
    return layer;
}

// The subtree's content drawn into a layer covering lr, only within the layer's pixels `within`,
// which are cleared first (a kept layer keeps its pixels elsewhere).
void Renderer::Impl::paintLayer(QImage& layer, const DisplayObject& o, const QTransform& T, const QRect& lr,
                                const std::optional<ColorTransform>& pending, const Target& t, const QRect& within) {
    const QTransform shift = QTransform::fromTranslate(-lr.x(), -lr.y());
    if (staleLayers) {
        QPainter stale(&layer);
        stale.setCompositionMode(QPainter::CompositionMode_Source);
        stale.fillRect(within, *staleLayers);
    }
    QPainter lp(&layer);
    lp.setRenderHint(QPainter::Antialiasing, true);
    lp.setRenderHint(QPainter::TextAntialiasing, true);
    if (within != layer.rect()) lp.setClipRect(within);
    Target lt = layerTarget(&lp, lr, within, t);
    lt.forget();
    auto frames = std::make_tuple(op, std::move(occluders), std::move(coverAfter), std::move(spans), minOccluderArea, minLargeArea, std::move(tiles));
    const auto walk = [&](Target& into) { drawContent(o, T * shift, Ctx{1.0, pending}, into); };
    LayerPlan* const planned = within == layer.rect() ? plannedLayer(o, T, lr, t, pending) : nullptr;
    if (planned && planned->planned) { // the frame's plan made it already
        lastPlan = PlanKey{};
        op = 0;
        occluders = std::move(planned->occluders);
        coverAfter = std::move(planned->coverAfter);
        spans = std::move(planned->spans);
        minOccluderArea = planned->minOccluderArea;
        minLargeArea = planned->minLargeArea;
        tiles = std::move(planned->tiles);
        planned->planned = false;
    } else {
        plan(lt, walk);
    }
    clearOpen(layer, within);
    std::unique_ptr<DrawList> list = walkList(lt, lt.clip);
    lt.list = list.get();
    walk(lt);
    drawList(lt, list);
    std::tie(op, occluders, coverAfter, spans, minOccluderArea, minLargeArea, tiles) = std::move(frames);
}

// What a subtree's layer is painted through: culled within itself (the layer's own pixels stay
// the same), only within the layer's pixels `within`.
Renderer::Impl::Target Renderer::Impl::layerTarget(QPainter* p, const QRect& lr, const QRect& within,
                                                   const Target& t) const {
    Target lt;
    lt.p = p;
    lt.clip = QRectF(within);
    lt.rootToDevice = t.rootToDevice * QTransform::fromTranslate(-lr.x(), -lr.y());
    lt.main = true;
    lt.bandable = true;
    if (within != QRect(QPoint(0, 0), lr.size())) lt.clipPixels = QRegion(within);
    return lt;
}

// Plans a blurred subtree's layer as its drawing will (the plan is handed to it) and keeps, as
// covering the target, its opaque rectangles shrunk by how far transparency can spread into them
// through the blur. Where the blur is kept from the last frame, the cover kept with it stands.
void Renderer::Impl::planBlurredLayer(const DisplayObject& o, const QTransform& T, const QRect& lr,
                                      const std::optional<ColorTransform>& pending, double rx, double ry,
                                      int passes, int opNo, const Ctx& ctx, const Target& t) {
    LayerPlan& k = layerPlans[&o];
    k = LayerPlan{};
    k.frame = frame;
    k.changes = DisplayObject::changeCounter();
    k.T = T;
    k.rootToDevice = t.rootToDevice;
    k.clip = t.clip;
    k.lr = lr;
    k.pending = pending;
    k.signature = 0x9E3779B97F4A7C15ull;
    sign(o, k.signature);
    if (const auto kept = blurs.find(&o);
        kept != blurs.end() && blurKept(kept->second, k.signature, T, lr, t, pending, rx, ry, passes)) {
        k.cover = kept->second.cover;
    } else {
        auto frames = std::make_tuple(op, std::move(occluders), std::move(coverAfter), std::move(spans),
                                      minOccluderArea, minLargeArea, std::move(tiles));
        QRectF* const outerReach = planReach;
        const PlanKey outerPlan = lastPlan;
        planReach = nullptr;
        const Target lt = layerTarget(t.p, lr, QRect(QPoint(0, 0), lr.size()), t);
        const QTransform shift = QTransform::fromTranslate(-lr.x(), -lr.y());
        plan(lt, [&](Target& into) { drawContent(o, T * shift, Ctx{1.0, pending}, into); });
        planning = true;
        planReach = outerReach;
        lastPlan = outerPlan;
        const int ix = blurOpaqueInset(rx, passes, lr.width()), iy = blurOpaqueInset(ry, passes, lr.height());
        for (const Occluder& c : occluders) {
            const QRect r = c.r.translated(lr.topLeft()).adjusted(ix, iy, -ix, -iy);
            if (!r.isEmpty()) k.cover.push_back(r);
        }
        k.occluders = std::move(occluders);
        k.coverAfter = std::move(coverAfter);
        k.spans = std::move(spans);
        k.minOccluderArea = minOccluderArea;
        k.minLargeArea = minLargeArea;
        k.tiles = std::move(tiles);
        k.planned = true;
        std::tie(op, occluders, coverAfter, spans, minOccluderArea, minLargeArea, tiles) = std::move(frames);
    }
    for (const QRect& r : k.cover) occludes(opNo, QRectF(r), ctx, t);
}

// A translucent group's layer. The layer's pixels depend on the group's content, its place on
// the device and the colour transform carried into it, not on the group's own opacity (applied
// when the layer is composed) nor on its own change stamp, which that opacity bumps: what the
// group itself contributes to its content (its children, a button's look) is signed by identity.
// Parts whose signature changed are redrawn where they were and are; a layer changed in more
// than half its pixels, or one whose parts were added, dropped or reordered, is drawn afresh.
const QImage& Renderer::Impl::groupLayer(const DisplayObject& o, const QTransform& T, const QRect& lr,
                                         const std::optional<ColorTransform>& pending, const Target& t) {
    std::vector<GroupEntry::Part> parts;
    const auto add = [&](const DisplayObject& part) {
        quint64 h = 0x9E3779B97F4A7C15ull;
        sign(part, h);
        parts.push_back({&part, h, {}});
    };
    if (isContainer(o)) {
        for (const auto& c : static_cast<const Container&>(o).children())
            if (c) add(*c);
    } else if (o.type() == DisplayObject::Type::Button) {
        if (const auto& look = static_cast<const Button&>(o).currentLook()) add(*look);
    } else {
        add(o); // a leaf's stamp is its content's
    }
    const auto boundsOf = [&](const DisplayObject& part) -> QRect {
        if (&part == &o) return QRect(QPoint(0, 0), lr.size());
        if (!part.visible() || part.isMask()) return {};
        QRectF b = deviceBounds(part, part.localTransform() * T);
        double rx, ry;
        int passes;
        blurSize(part.blur(), &rx, &ry, &passes);
        const int mx = blurMargin(rx, passes), my = blurMargin(ry, passes);
        b.adjust(-1 - mx, -1 - my, 1 + mx, 1 + my);
        return b.isEmpty() ? QRect() : b.toAlignedRect().translated(-lr.topLeft()) & QRect(QPoint(0, 0), lr.size());
    };

    GroupEntry& e = groups[&o];
    e.used = frame;
    const bool same = !e.image.isNull() && e.T == T && e.lr == lr && e.rootToDevice == t.rootToDevice
                   && e.refToTopInverse == refToTopInverse && e.pending == pending
                   && e.blurScaleX == blurScaleX && e.blurScaleY == blurScaleY && e.parts.size() == parts.size()
                   && std::equal(parts.begin(), parts.end(), e.parts.begin(),
                                 [](const auto& a, const auto& b) { return a.id == b.id; });
    QRegion dirty;
    if (same) {
        for (size_t k = 0; k < parts.size(); ++k) {
            parts[k].bounds = e.parts[k].bounds;
            if (parts[k].signature == e.parts[k].signature) continue;
            dirty += parts[k].bounds;
            parts[k].bounds = boundsOf(*parts[k].id);
            dirty += parts[k].bounds;
        }
        e.parts = std::move(parts);
        const QRect box = dirty.boundingRect();
        if (box.isEmpty()) {
            ++stats->groupsReused;
            return e.image;
        }
        if (qint64(box.width()) * box.height() * 2 <= qint64(lr.width()) * lr.height()) {
            ++stats->groupsRedrawnInPart;
            paintLayer(e.image, o, T, lr, pending, t, box);
            return e.image;
        }
    } else {
        for (auto& p : parts) p.bounds = boundsOf(*p.id);
        e.parts = std::move(parts);
        e.T = T;
        e.lr = lr;
        e.rootToDevice = t.rootToDevice;
        e.refToTopInverse = refToTopInverse;
        e.pending = pending;
        e.blurScaleX = blurScaleX;
        e.blurScaleY = blurScaleY;
        if (e.image.size() != lr.size()) e.image = QImage(lr.size(), kLayerFormat);
        if (e.image.isNull()) return e.image;
    }
    paintLayer(e.image, o, T, lr, pending, t, e.image.rect());
    return e.image;
}

// A blurred subtree with nothing but its opacity applied after the blur. A blurred page stays
// up while a panel slides over it, so the blur is kept while nothing under it and nothing of its
// place changed: the frame then costs a copy of the kept pixels. The first frame draws the blur
// at the size it was run, scaled up on the way; from the second unchanged one it is kept at the
// layer's size, which is cheaper to draw.
void Renderer::Impl::drawBlurredLayer(const DisplayObject& o, const QTransform& T, const QRect& lr,
                                      const std::optional<ColorTransform>& pending, double rx, double ry,
                                      int passes, double opacity, Target& t, const std::optional<QRegion>& open) {
    LayerPlan* const planned = plannedLayer(o, T, lr, t, pending);
    quint64 signature = 0x9E3779B97F4A7C15ull;
    if (planned) signature = planned->signature;
    else sign(o, signature);
    BlurEntry& e = blurs[&o];
    if (!blurKept(e, signature, T, lr, t, pending, rx, ry, passes)) {
        e = BlurEntry{signature, T, t.rootToDevice, refToTopInverse, lr, pending, rx, ry, blurScaleX, blurScaleY,
                      passes, {}, {}, {}, 0};
        if (planned) e.cover = planned->cover;
        e.copy = blurredCopy(drawLayer(o, T, lr, pending, t), rx, ry, passes, blurBuffers);
    } else {
        quietBlurs[&o] = frame;
        ++stats->blursReused;
        if (e.full.isNull() && e.copy.size() != lr.size()) {
            e.full = QImage(lr.size(), kLayerFormat);
            QPainter p(&e.full);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            Target ft;
            ft.p = &p;
            ft.clip = QRectF(e.full.rect());
            ft.bandable = true;
            const auto scaleUp = [&](QPainter& bp) { drawBlurred(bp, e.full.rect(), e.copy); };
            if (!inBands(ft, ft.clip, scaleUp)) scaleUp(p);
        }
    }
    e.used = frame;
    ++stats->layers;
    // Where opaque parts drawn later cover much of it (a pop-up sliding over the page), only
    // the whole pixels still open are composed.
    const bool savedBandable = t.bandable;
    const std::optional<QRegion> savedClipPixels = t.clipPixels;
    if (open) {
        t.p->save();
        t.forget();
        t.setTransform(QTransform());
        t.p->setClipRegion(*open, Qt::IntersectClip);
        t.narrowClip(t.post.isIdentity() ? &*open : nullptr);
    }
    t.setTransform(QTransform());
    t.setOpacity(opacity);
    const QImage& pixels = e.full.isNull() ? e.copy : e.full;
    if (pixels.size() != lr.size()) t.setSmooth(true);
    const auto compose = [&](auto& p) {
        if (pixels.size() == lr.size()) p.drawImage(lr.topLeft(), pixels);
        else p.drawImage(QRectF(lr), pixels);
    };
    if (!inBands(t, lr, compose)) t.paint(compose);
    if (open) {
        t.p->restore();
        t.forget();
    }
    t.bandable = savedBandable;
    t.clipPixels = savedClipPixels;
}

// Folds into h what decides how the subtree draws: each part's identity and change stamp in
// drawing order (so parts added, dropped or reordered count too), whether it serves as a mask,
// the look each button shows, and each mask used under it with the parts it hangs from.
void Renderer::Impl::sign(const DisplayObject& o, quint64& h, int level) const {
    const auto mix = [&h](quint64 v) {
        h = (h ^ (v * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
    };
    if (level > kMaxDepth) return;
    mix(quint64(quintptr(&o)));
    mix(o.changeStamp());
    mix(o.isMask());
    if (const auto m = o.mask()) {
        sign(*m, h, level + 1);
        for (const DisplayObject* p = m->parent(); p; p = p->parent()) mix(p->changeStamp());
    }
    switch (o.type()) {
    case DisplayObject::Type::Clip:
    case DisplayObject::Type::Container: {
        const auto& children = static_cast<const Container&>(o).children();
        mix(children.size());
        for (const auto& c : children)
            if (c) sign(*c, h, level + 1);
        break;
    }
    case DisplayObject::Type::Button:
        if (const auto& look = static_cast<const Button&>(o).currentLook()) sign(*look, h, level + 1);
        break;
    default:
        break;
    }
}

// The content of a part drawn straight onto the target. Planning keeps the parts' numbers of
// each subtree of many parts, so that the drawing walk can skip one that is covered whole.
void Renderer::Impl::drawSpan(const DisplayObject& o, const QTransform& T, const Ctx& ctx, Target& t) {
    if (!t.main || isLeaf(o)) {
        drawContent(o, T, ctx, t);
        return;
    }
    const int first = op;
    if (planning) {
        QRectF reach;
        QRectF* const outer = planReach;
        planReach = &reach;
        drawContent(o, T, ctx, t);
        planReach = outer;
        if (!reach.isNull()) reaches(reach);
        if (op - first >= kMinSpan) spans[&o] = {first, op - 1, reach};
        return;
    }
    const auto it = spans.find(&o);
    if (it != spans.end() && it->second.first == first) {
        if (!it->second.reach.intersects(t.clip)) { // nothing of it can show
            op = it->second.last + 1;
            return;
        }
        if (hidden(it->second.last, t.clip)) {
            op = it->second.last + 1;
            ++stats->partsHidden;
            return;
        }
    }
    drawContent(o, T, ctx, t);
}

void Renderer::Impl::drawContent(const DisplayObject& o, const QTransform& T, const Ctx& ctx, Target& t) {
    switch (o.type()) {
    case DisplayObject::Type::Clip:
    case DisplayObject::Type::Container:
        for (const auto& c : static_cast<const Container&>(o).children())
            if (c) drawNode(*c, T, ctx, t, Flags{});
        break;
    case DisplayObject::Type::Button:
        if (const auto& look = static_cast<const Button&>(o).currentLook()) drawNode(*look, T, ctx, t, Flags{});
        break;
    case DisplayObject::Type::Shape:
        drawShape(static_cast<const Shape&>(o), T, ctx, t);
        break;
    case DisplayObject::Type::Text:
        drawText(static_cast<const TextField&>(o), T, ctx, t);
        break;
    case DisplayObject::Type::Bitmap:
        drawBitmap(static_cast<const Bitmap&>(o), T, ctx, t);
        break;
    case DisplayObject::Type::Picture:
        drawPicture(static_cast<const Picture&>(o), T, ctx, t);
        break;
    }
}

// How many separately drawn parts the subtree has, counting up to cap: a translucent subtree of
// more than one needs a layer so its parts don't show through each other.
int Renderer::Impl::primitives(const DisplayObject& o, int cap, int level) const {
    if (level > kMaxDepth) return 0;
    switch (o.type()) {
    case DisplayObject::Type::Clip:
    case DisplayObject::Type::Container: {
        int n = 0;
        for (const auto& c : static_cast<const Container&>(o).children()) {
            if (!c || !c->visible() || c->alpha() <= 0 || c->isMask()) continue;
            n += primitives(*c, cap - n, level + 1);
            if (n >= cap) break;
        }
        return n;
    }
    case DisplayObject::Type::Button: {
        const auto& look = static_cast<const Button&>(o).currentLook();
        return look && look->visible() ? primitives(*look, cap, level + 1) : 0;
    }
    case DisplayObject::Type::Shape:
        return int(std::min<size_t>(static_cast<const Shape&>(o).graphics().runs().size(), size_t(cap)));
    default:
        return 1;
    }
}

QRectF Renderer::Impl::deviceBounds(const DisplayObject& o, const QTransform& T, int level,
                                    const QRectF* enough) const {
    if (level > kMaxDepth) return {};
    switch (o.type()) {
    case DisplayObject::Type::Clip:
    case DisplayObject::Type::Container: {
        QRectF u;
        for (const auto& c : static_cast<const Container&>(o).children()) {
            if (!c || !c->visible() || c->isMask()) continue;
            QRectF b = deviceBounds(*c, c->localTransform() * T, level + 1, enough);
            double rx, ry;
            int passes;
            blurSize(c->blur(), &rx, &ry, &passes);
            if (passes > 0) {
                const int mx = blurMargin(rx, passes), my = blurMargin(ry, passes);
                b.adjust(-mx, -my, mx, my);
            }
            if (!b.isEmpty()) u = u.isEmpty() ? b : (u | b);
            if (enough && u.left() <= enough->left() && u.top() <= enough->top() && u.right() >= enough->right()
                && u.bottom() >= enough->bottom())
                break;
        }
        return u;
    }
    case DisplayObject::Type::Button: {
        const auto& look = static_cast<const Button&>(o).currentLook();
        return look ? deviceBounds(*look, look->localTransform() * T, level + 1, enough) : QRectF();
    }
    case DisplayObject::Type::Shape: {
        double pen = 0;
        for (const auto& r : static_cast<const Shape&>(o).graphics().runs()) pen = std::max(pen, r.lineWidth);
        return T.mapRect(o.ownBounds().adjusted(-pen / 2 - 1, -pen / 2 - 1, pen / 2 + 1, pen / 2 + 1));
    }
    default:
        return T.mapRect(o.ownBounds());
    }
}

QRectF Renderer::Impl::leafReach(const DisplayObject& o, const QTransform& T) const {
    switch (o.type()) {
    case DisplayObject::Type::Shape:
        return deviceBounds(o, T).adjusted(-2, -2, 2, 2);
    case DisplayObject::Type::Bitmap:
        return T.mapRect(QRectF(static_cast<const Bitmap&>(o).image().rect()));
    case DisplayObject::Type::Picture:
        return T.mapRect(static_cast<const Picture&>(o).box());
    default:
        return T.mapRect(o.ownBounds());
    }
}

QTransform Renderer::Impl::maskParentToDevice(const DisplayObject& mask, const QTransform& fallback,
                                              const Target& t) const {
    // A mask is drawn at its own place in the tree; one outside the drawn tree (or off any tree)
    // stands in the masked object's parent space.
    if (!mask.parent() || !refInvertible) return fallback;
    const auto [chain, top] = chainToTop(mask.parent());
    if (top != refTop) return fallback;
    return chain * refToTopInverse * t.rootToDevice;
}

bool Renderer::Impl::rectMask(const DisplayObject& mask, std::vector<QRectF>* rects) const {
    if (mask.type() != DisplayObject::Type::Shape) return false;
    for (const auto& run : static_cast<const Shape&>(mask).graphics().runs()) {
        if (run.lineWidth >= 0) return false;
        if (!run.filled || run.fill.alpha() == 0) continue;
        const size_t first = rects->size();
        if (!pathRects(run.path, rects)) return false;
        // Rectangles of one run that overlap cancel out there (odd-even fill): not a plain union.
        for (size_t a = first; a < rects->size(); ++a)
            for (size_t b = a + 1; b < rects->size(); ++b)
                if ((*rects)[a].intersects((*rects)[b])) return false;
    }
    return true;
}

// ---- leaves ----

void Renderer::Impl::drawShape(const Shape& s, const QTransform& T, const Ctx& ctx, Target& t) {
    const int opNo = nextOp(t);
    const auto& runs = s.graphics().runs();
    if (runs.empty()) return;
    const bool axisAligned = T.type() <= QTransform::TxScale;
    if (planning) {
        if (planReach) reaches(leafReach(s, T));
        if (!axisAligned || ctx.opacity < 1 || !t.exactClip) return;
        const QRectF onDevice = T.mapRect(s.graphics().bounds()) & t.clip;
        if (onDevice.width() * onDevice.height() < double(minOccluderArea)) return;
        QRectF r;
        for (const auto& run : runs) {
            if (!run.filled || run.fill.alpha() != 255) continue;
            if (asAxisRect(run.path, &r)) occludes(opNo, T.mapRect(r), ctx, t);
            else
                for (const QRectF& part : run.solidParts()) occludes(opNo, T.mapRect(part), ctx, t);
        }
        return;
    }
    // (a hairline's antialiasing reaches past the bounds by up to a pixel)
    const QRectF onDevice = deviceBounds(s, T).adjusted(-2, -2, 2, 2);
    if (!onDevice.intersects(t.clip)) return; // nothing of it can show
    const QRegion* cover = coverOver(opNo);
    if (cover) {
        // A fill paints no pixel outside its paths' bounds (a day's ground under the square of
        // the same size drawn on it); only a line reaches past them.
        const bool lined = std::any_of(runs.begin(), runs.end(),
                                       [](const Graphics::Run& r) { return r.lineWidth >= 0 && r.line.alpha() > 0; });
        if (culled(opNo, lined ? onDevice : T.mapRect(s.graphics().bounds()), t)) return;
    }
    t.setTransform(T);
    t.setOpacity(ctx.opacity);
    for (const auto& run : runs) {
        if (run.filled && run.fill.alpha() > 0) {
            const QColor c = ctx.ct ? applyRgb(*ctx.ct, run.fill) : run.fill;
            QRectF r;
            const auto fillRect = [&](auto& p) { p.fillRect(r, c); };
            if (!asAxisRect(run.path, &r)) {
                t.paint([&](auto& p) { p.fillPath(run.path, c); });
            } else if (const auto open = openPart(cover, axisAligned ? T.mapRect(r) : QRectF(), t,
                                                  kMaxOpenGroundRects)) {
                // A large ground is filled only where nothing opaque comes over it later: the
                // same fill, clipped to the whole pixels that still show it. An opaque ground
                // on whole pixels paints its very colour on each of them, so each piece left
                // open is filled as it stands (a clip region would cost more than the pixels).
                const QRectF ground = T.mapRect(r);
                if (c.alpha() == 255 && ctx.opacity >= 1 && onWholePixels(ground)) {
                    t.setTransform(QTransform());
                    const auto fill = [&](auto& bp) {
                        for (const QRect& piece : *open) bp.fillRect(piece, c);
                    };
                    if (!inBands(t, open->boundingRect(), fill)) t.paint(fill);
                    t.setTransform(T);
                } else if (open->isEmpty()) {
                } else if (inBands(t, ground, fillRect, &*open)) {
                } else {
                    QPainter& p = t.direct();
                    p.save();
                    p.resetTransform();
                    p.setClipRegion(*open, Qt::IntersectClip);
                    p.setTransform(T * t.post);
                    p.fillRect(r, c);
                    p.restore();
                    t.forget();
                    t.setTransform(T);
                    t.setOpacity(ctx.opacity);
                }
            } else if (!axisAligned || !inBands(t, T.mapRect(r), fillRect)) {
                t.paint(fillRect);
            }
        }
        if (run.lineWidth >= 0 && run.line.alpha() > 0) {
            const QColor c = ctx.ct ? applyRgb(*ctx.ct, run.line) : run.line;
            QRectF r;
            if (thinRule(run.path, run.lineWidth, T, &r)) {
                t.paint([&](auto& p) { p.fillRect(r, c); });
                continue;
            }
            QPen pen(c, run.lineWidth, Qt::SolidLine,
                     Qt::RoundCap, Qt::RoundJoin);
            pen.setCosmetic(run.lineWidth == 0); // a hairline is one pixel at any scale
            t.paint([&](auto& p) { p.strokePath(run.path, pen); });
        }
    }
}

namespace {

// Everything that decides the pixels of a plain text field's pixmap; empty for HTML (whose
// images and links are the document's own). Built as raw bytes: formatting the numbers as text
// cost more than a short field's drawing.
QByteArray sharedTextKey(const TextField& f, const QRectF& box, double sx, double sy,
                         const std::optional<ColorTransform>& ct) {
    if (f.isHtml()) return {};
    const TextFormat& t = f.format();
    const QString& text = f.text();
    const double numbers[] = {t.size, t.leading, box.width(), box.height(), sx, sy};
    const quint32 flags[] = {quint32(t.bold) | quint32(t.italic) << 1 | quint32(f.wordWrap()) << 2
                                 | quint32(f.multiline()) << 3 | quint32(bool(ct)) << 4,
                             t.color, quint32(t.align), quint32(text.size()), quint32(t.font.size())};
    QByteArray key;
    key.reserve(int(sizeof numbers + sizeof flags + sizeof(ColorTransform) + (text.size() + t.font.size()) * 2));
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.append(reinterpret_cast<const char*>(flags), sizeof flags);
    if (ct) {
        const double c[] = {ct->redMultiplier, ct->greenMultiplier, ct->blueMultiplier, ct->alphaMultiplier,
                            ct->redOffset,     ct->greenOffset,     ct->blueOffset,     ct->alphaOffset};
        key.append(reinterpret_cast<const char*>(c), sizeof c);
    }
    key.append(reinterpret_cast<const char*>(text.constData()), text.size() * 2);
    key.append(reinterpret_cast<const char*>(t.font.constData()), t.font.size() * 2);
    return key;
}

} // namespace

void Renderer::Impl::drawText(const TextField& f, const QTransform& T, const Ctx& ctx, Target& t) {
    const int opNo = nextOp(t);
    if (planning) {
        if (planReach) reaches(leafReach(f, T));
        return;
    }
    // A field off the device is not laid out at all (an HTML field only knows whether it shows
    // anything once laid out): a long list costs only the rows in view.
    if (f.isHtml() ? f.htmlText().isEmpty() : f.text().isEmpty()) return;
    const QRectF box = f.ownBounds();
    if (box.isEmpty()) return;
    const QRectF deviceRect = T.mapRect(box);
    if (!deviceRect.intersects(t.clip)) return;
    if (culled(opNo, deviceRect.adjusted(-1, -1, 1, 1), t)) return; // nor under what covers it

    const double sx = T.m11(), sy = T.m22();
    const qint64 pixels = qint64(std::ceil(box.width() * sx)) * qint64(std::ceil(box.height() * sy));
    auto owner = f.weak_from_this();
    const bool cached = scaleTranslateOnly(T) && pixels <= kMaxCachedPixels && !owner.expired();
    // While the walk's drawing is kept, a new pixmap of type from the glyph cache is made by a
    // job on the band pool's threads, with the others of the frame, before the kept calls are
    // drawn (and an HTML field that shows nothing is found out there). Type filled from its
    // outlines stays on this thread, whose font engines drew it before.
    const bool kept = cached && t.list && t.bandable;
    if (!kept && f.isHtml() && f.showsNothing()) return;
    if (cached) {
        TextEntry& e = texts[&f];
        if (!e.laid || e.owner.expired() || e.revision != f.revision() || e.sx != sx || e.sy != sy
            || e.ct != ctx.ct) {
            textBytes -= e.image.sizeInBytes();
            e.owner = owner;
            e.revision = f.revision();
            e.sx = sx;
            e.sy = sy;
            e.ct = ctx.ct;
            e.laid = true;
            e.image = QImage();
            e.late.reset();
            const QByteArray key = sharedTextKey(f, box, sx, sy, ctx.ct);
            const auto shared = key.isEmpty() ? sharedTexts.end() : sharedTexts.find(key);
            if (shared != sharedTexts.end()) {
                e.image = shared->second.image;
                e.at = shared->second.at;
                e.late = shared->second.late;
                shared->second.used = frame;
                ++stats->textsShared;
            } else if (kept && TextLayout::fromGlyphCache(f.source(), T)) {
                auto job = std::make_shared<TextJob>();
                job->source = f.source();
                job->box = box;
                job->sx = sx;
                job->sy = sy;
                job->ct = ctx.ct;
                const TextFormat& format = f.format();
                const double devicePx = format.size * sy;
                job->group = qHashMulti(0, format.font, format.bold, format.italic); // a face
                job->cost = 8 + double(f.isHtml() ? f.htmlText().size() / 2 : f.text().size()) * (1 + devicePx * devicePx / 256);
                e.late = job;
                textJobs.push_back(job);
                if (!key.isEmpty()) {
                    sharedTexts[key] = SharedText{QImage(), QPoint(), frame, job};
                    lateShared.push_back(key);
                }
            } else if (!f.isHtml() || !f.showsNothing()) {
                textPixmap(f.laidOut(), box, sx, sy, ctx.ct, &e.image, &e.at);
                if (!key.isEmpty()) sharedTexts[key] = SharedText{e.image, e.at, frame, nullptr};
                ++stats->textsRasterised;
            }
            if (e.late) lateTexts.push_back(&f);
            textBytes += e.image.sizeInBytes();
        }
        e.used = frame;
        // Drawn on whole pixels, as it was laid out.
        const QPointF at = T.map(box.topLeft());
        const QPoint boxAt(int(std::lround(at.x())), int(std::lround(at.y())));
        t.setTransform(QTransform());
        t.setOpacity(ctx.opacity);
        if (e.late && !e.late->made && kept) {
            t.drawWholeLate(boxAt, e.late, QRect(0, 0, int(std::ceil(box.width() * sx)), int(std::ceil(box.height() * sy))));
            return;
        }
        const QImage& image = e.late ? (e.late->ensure(), e.late->image) : e.image;
        const QPoint offset = e.late ? e.late->offset : e.at;
        if (image.isNull()) return;
        t.drawWhole(boxAt + offset, image);
        return;
    }

    if (ctx.ct) {
        throughLayer(deviceRect, *ctx.ct, ctx.opacity, t, [&](Target& lt, const QTransform& shift) {
            drawText(f, T * shift, Ctx{}, lt);
        });
        return;
    }
    ++stats->textsDrawnDirect;
    QPainter& p = t.direct(); // (laid out here, on the walk's thread)
    p.save();
    t.forget();
    t.setTransform(T);
    t.setOpacity(ctx.opacity);
    f.draw(p, box);
    p.restore();
    t.forget();
}

template <class F>
void Renderer::Impl::throughLayer(const QRectF& deviceRect, const ColorTransform& ct, double opacity, Target& t,
                                  F&& draw) {
    const QRect lr = (deviceRect.adjusted(-1, -1, 1, 1) & t.clip).toAlignedRect();
    if (lr.isEmpty()) return;
    QImage layer(lr.size(), kLayerFormat);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing, true);
        lp.setRenderHint(QPainter::TextAntialiasing, true);
        Target lt;
        lt.p = &lp;
        lt.clip = QRectF(layer.rect());
        const QTransform shift = QTransform::fromTranslate(-lr.x(), -lr.y());
        lt.rootToDevice = t.rootToDevice * shift;
        lt.forget();
        draw(lt, shift);
    }
    transformPixels(layer, ct);
    ++stats->layers;
    t.setTransform(QTransform());
    t.setOpacity(opacity);
    t.paint([&](auto& p) { p.drawImage(lr.topLeft(), layer); });
}

const QImage& Renderer::Impl::transformedImage(const QImage& src, const ColorTransform& ct) {
    const qint64 source = src.cacheKey();
    const quint64 key = hashCt(ct) ^ (quint64(source) * 0x9E3779B97F4A7C15ull);
    auto range = ctImages.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.source == source && it->second.ct == ct) {
            it->second.used = frame;
            return it->second.image;
        }
    }
    CtImageEntry e;
    e.source = source;
    e.ct = ct;
    e.image = src.convertToFormat(kLayerFormat);
    transformPixels(e.image, ct);
    e.used = frame;
    return ctImages.emplace(key, std::move(e))->second.image;
}

void Renderer::Impl::drawBitmap(const Bitmap& b, const QTransform& T, const Ctx& ctx, Target& t) {
    const int opNo = nextOp(t);
    if (planning) {
        if (planReach) reaches(leafReach(b, T));
        return;
    }
    const QImage& img = b.image();
    if (img.isNull()) return;
    const QRectF deviceRect = T.mapRect(QRectF(img.rect()));
    if (!deviceRect.intersects(t.clip) || culled(opNo, deviceRect.adjusted(-1, -1, 1, 1), t)) return;
    const QImage& src = ctx.ct ? transformedImage(img, *ctx.ct) : img;
    t.setTransform(T);
    t.setOpacity(ctx.opacity);
    t.setSmooth(b.smoothing());
    t.paint([&](auto& p) { p.drawImage(QPointF(0, 0), src); });
}

const QImage& Renderer::Impl::pictureRaster(QSvgRenderer* svg, QSize px) {
    const quint64 key = (quint64(quintptr(svg)) * 0x9E3779B97F4A7C15ull) ^ (quint64(px.width()) << 32)
                      ^ quint64(px.height());
    auto range = pictures.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.svg == svg && it->second.size == px) {
            it->second.used = frame;
            return it->second.image;
        }
    }
    PictureEntry e;
    e.svg = svg;
    e.size = px;
    e.image = QImage(px, kLayerFormat);
    e.image.fill(Qt::transparent);
    {
        QPainter p(&e.image);
        p.setRenderHint(QPainter::Antialiasing, true);
        svg->render(&p, QRectF(QPointF(0, 0), QSizeF(px)));
    }
    e.used = frame;
    ++stats->picturesRasterised;
    return pictures.emplace(key, std::move(e))->second.image;
}

void Renderer::Impl::drawPicture(const Picture& pic, const QTransform& T, const Ctx& ctx, Target& t) {
    const int opNo = nextOp(t);
    if (planning) {
        if (planReach) reaches(leafReach(pic, T));
        return;
    }
    QSvgRenderer* svg = pic.svg();
    const QRectF box = pic.box();
    if (!svg || !svg->isValid() || box.isEmpty()) return;
    const QRectF deviceRect = T.mapRect(box);
    if (!deviceRect.intersects(t.clip) || culled(opNo, deviceRect.adjusted(-1, -1, 1, 1), t)) return;

    const bool straight = scaleTranslateOnly(T);
    const QRect onPixels = deviceRect.toRect();
    const QSize px = straight ? onPixels.size()
                              : QSize(int(std::ceil(box.width() * scaleX(T))), int(std::ceil(box.height() * scaleY(T))));
    if (px.isEmpty()) return;
    t.setOpacity(ctx.opacity);
    if (qint64(px.width()) * px.height() > kMaxCachedPixels) {
        // Too large to keep: drawn from the vector form.
        if (ctx.ct) {
            throughLayer(deviceRect, *ctx.ct, ctx.opacity, t, [&](Target& lt, const QTransform& shift) {
                lt.setTransform(T * shift);
                svg->render(lt.p, box);
            });
        } else {
            t.setTransform(T);
            svg->render(&t.direct(), box); // (a picture may hold text)
            t.forget();
        }
        return;
    }
    const QImage* img = &pictureRaster(svg, px);
    if (ctx.ct) img = &transformedImage(*img, *ctx.ct);
    if (straight) {
        t.setTransform(QTransform());
        t.drawWhole(onPixels.topLeft(), *img);
    } else {
        t.setTransform(T);
        t.setSmooth(true);
        t.paint([&](auto& p) { p.drawImage(box, *img); });
    }
}

} // namespace stage
