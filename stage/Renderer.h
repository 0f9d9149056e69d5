#pragma once
// Draws a display tree with QPainter.
//
// Each object is drawn with its local transform, visibility and opacity; colour transforms,
// blurs, masks and group opacity are applied to the subtree's drawn pixels. Most of that needs no
// off-screen layer: a tint is carried down and applied to each part's colours, a mask made of
// rectangles becomes a clip, and opacity is multiplied down to the parts. Only what cannot be done
// part by part (a blur, a general colour transform over several parts, a mask of any other shape,
// a translucent group of several parts) is drawn into a layer the size of the subtree's drawing.
//
// Parts that opaque rectangles drawn later cover wholly are not drawn (a page under a pop-up,
// grounds under grounds), and a large rectangle is filled only where nothing opaque comes over
// it. Large pixel passes (fills, layers' compositions, a layer's clearing) run in bands of rows
// on a few threads at once, with the very pixels of one painter.
//
// A renderer keeps caches between frames: text fields drawn with a plain scale and translation
// are kept as pixmaps until the field changes, SVG pictures are kept rasterised per device size,
// colour-transformed copies of images are kept, and a blurred subtree's pixels are kept while
// nothing under it and nothing of its place changed (a blurred page under a sliding panel). So a
// frame of an unchanged tree costs little more than copying those pixmaps. Keep one renderer per
// view and reuse it.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QTransform>

#include <memory>
#include <optional>

class QPainter;

namespace stage {

class DisplayObject;
class Stage;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws root as it stands in its parent's space (its own transform applied), mapped into the
    // painter's current coordinates by base, over what the painter holds already (nothing is
    // cleared). Nothing is clipped to the stage rectangle. The painter's state is left as found.
    void render(QPainter& painter, const DisplayObject& root, const QTransform& base);

    // Stage units -> screen pixels: the stage scaled to show all of it, top-aligned and centred
    // horizontally (the base transform a host passes to render()).
    static QTransform showAllTransform(const Stage& stage);

    // An off-screen picture of obj of the given size: white background, scale 1, in obj's own
    // coordinates. Its own x, y, rotation and scale are not applied (its children's are); its
    // own opacity, colour transform, blur and mask are. It is drawn even when it is hidden or
    // serves as a mask itself, since it was asked for by name.
    QImage renderToImage(const DisplayObject& obj, QSize size);

    // The page's column on the screen, in pixels: the stage's 640 units wide, scaled to show all
    // of the stage, as high as the whole screen. A phone taller than the page shows its stage
    // below the 960 units in it; a window wider than the page shows its sides in kSurround.
    static QRectF pageColumn(const Stage& stage);
    static inline const QColor kSurround{0x1d, 0x26, 0x33};

    // The screen as the host shows it, into a painter over the whole screen: the page's column
    // on the background with the stage drawn in it (what lies below the stage rectangle too),
    // and the sides beyond the column in kSurround. Parts outside the column are not seen.
    void renderScreen(QPainter& painter, const Stage& stage, QColor background = Qt::white);
    // The same into a screen-size image.
    QImage renderStage(const Stage& stage, QColor background = Qt::white);

    // What the last render call did, for tests and benchmarks.
    struct Stats {
        int layers = 0;            // off-screen layers composed
        int textsRasterised = 0;   // text fields laid into a new cached pixmap
        int textsDrawnDirect = 0;  // text fields drawn without the cache (rotated, too large)
        int textsShared = 0;       // text fields given the pixmap of another field of the same look
        int textJobs = 0;          // of the new pixmaps, those made by jobs on the band threads
        int picturesRasterised = 0;
        int blursReused = 0;       // blurred layers drawn from a blur kept from the last frame
        int groupsReused = 0;      // translucent groups' layers composed as kept from the last frame
        int groupsRedrawnInPart = 0; // kept group layers redrawn only where their changed parts are
        int partsHidden = 0;       // parts not drawn: opaque rectangles drawn after them cover them
        int passesBanded = 0;      // pixel passes run in bands on several threads at once
        int walksBanded = 0;       // walks whose drawing was kept and drawn in bands (also passes)
    };
    const Stats& lastStats() const { return stats_; }

    // Drops every cached pixmap.
    void clearCaches();

    // Whether render calls leave out what opaque rectangles drawn later cover (the default). The
    // pixels are the same either way; off, every part is drawn, as a check of the culled frames.
    void setCulling(bool on);

    // For checks: every new subtree layer (and what a kept one redraws) holds this colour before
    // the frame clears what it must, so that a pixel drawn over something never cleared shows. None (the default): a new
    // layer holds what its memory held.
    void setStaleLayers(std::optional<QColor> c);

    // Large pixel passes (fills, layers' compositions and clearing) run in this many bands of
    // rows at once, each on a thread of its own, when they cover at least minPixels device
    // pixels; 1 runs them all on the calling thread. A walk's drawing onto a screen or layer of
    // minWalkPixels or more (none: the renderer's own threshold) is kept as it is walked and
    // then drawn in as many bands. The pixels are the same either way.
    void setBands(int bands, qint64 minPixels, std::optional<qint64> minWalkPixels = std::nullopt);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    Stats stats_;
};

} // namespace stage
