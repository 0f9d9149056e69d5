#pragma once
// Drawing calls kept, each with the painter's state and clip as they stood, to be drawn later
// over one image in horizontal bands of rows at once, each band by a painter of its own on a
// thread of BandPool. A walk of a large tree makes the calls on the thread that owns the caches
// and the fonts, and only the painting is shared out, with the making of images that jobs
// make from copies of what decides them (texts' pixmaps, laid out by the jobs' own layouts).
//
// Each band's painter paints the very bits of the image with the kept device transform,
// opacity, hints and composition mode, and the kept clip narrowed to its band's whole rows, so
// every pixel is computed by the same arithmetic as one painter would; a call is drawn only by
// the bands its pixels can reach. No call lays out or draws text: only rectangles' fills,
// paths' fills and strokes, and images.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>

#include <memory>
#include <optional>
#include <vector>

namespace stage {

class BandPool;

class DrawList {
public:
    // Calls kept are for image (the painter's device, 32 bits a pixel), whose painter shows only
    // within `visible` (its system clip, or the whole image); the clips given to use() are in
    // pixels that lie `offset` from the image's.
    DrawList(BandPool& pool, QImage& image, const QRegion& visible, QPoint offset = {});
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // The state the next calls are drawn with: painter's (its device transform, opacity, hints
    // and composition mode), and its clip, as image pixels: `clip`, the painter's own (none: not
    // clipped), and `within` too when given. What cannot be kept is drawn on painter at once,
    // after what was kept.
    void use(QPainter& painter, const QRegion* clip, const QRegion* within = nullptr);

    // The calls, as QPainter's of the same names.
    void fillRect(const QRectF& r, const QColor& c);
    void fillRect(const QRect& r, const QColor& c);
    void fillPath(const QPainterPath& path, const QColor& c);
    void strokePath(const QPainterPath& path, const QPen& pen);
    void drawImage(const QPointF& at, const QImage& img);
    void drawImage(const QPoint& at, const QImage& img) { drawImage(QPointF(at), img); }
    void drawImage(const QRectF& box, const QImage& img);

    // An image made by a job when the list is next drawn: the jobs run first, spread over the
    // pool's threads at once, then the bands draw what they made. make() sets image (null: none)
    // and offset (where it lies from the point it is drawn at); it runs once, on one thread.
    // Jobs of one group go to one thread where the threads stay about even (what a thread sets
    // up for a job, such as a font, serves its next ones); cost is the job's work, relative.
    struct Late {
        virtual ~Late() = default;
        virtual void make() = 0;
        // Makes it now, on the calling thread, unless it was made (never while the list draws).
        void ensure() {
            if (made) return;
            make();
            made = true;
        }
        QImage image;
        QPoint offset;
        bool made = false;
        quint64 group = 0;
        double cost = 1;

    private:
        friend class DrawList;
        const DrawList* queued = nullptr; // the list that runs its job
    };
    // Draws late's image at `at` (plus its offset) as drawImage(QPoint, QImage) would, its job
    // queued for the next flush unless it is queued here already; `bound` (pixels before the
    // painter's transform) holds all it can cover. One made already is drawn at once, and one
    // queued in another list not yet drawn is made here and now.
    void drawLate(QPoint at, const std::shared_ptr<Late>& late, const QRect& bound);
    // Jobs queued and not yet made.
    int jobsQueued() const { return int(jobs_.size()); }

    bool empty() const { return calls_.empty() && jobs_.empty(); }
    // Draws what was kept, in bands at once (the caller's thread drawing the first), and
    // forgets it. Whether bands ran (false: there was nothing to draw, or too few rows).
    bool flush();
    // How many flushes ran in bands.
    int bandedRuns() const { return bandedRuns_; }

    // Bands of fewer rows do not pay for their painter.
    static constexpr int kMinBandRows = 64;

private:
    struct State {
        QTransform world;
        double opacity = 1;
        QPainter::RenderHints hints;
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        int clip = -1; // into clips_; -1: only the visible part of the image
    };
    enum class Kind : unsigned char { FillRect, FillWholeRect, FillPath, StrokePath, Image, ImageInBox };
    struct Call {
        Kind kind;
        int state;
        QRect reach; // image pixels it can paint
        QRectF rect;
        QColor color;
        QPainterPath path;
        QPen pen;
        QImage image;
        bool whole = false; // no band's edge may cut it
        std::shared_ptr<Late> late = nullptr; // its image and place, once made
    };
    void keep(Call&& c, const QRectF& onImage);
    QRect reachOf(const Call& c, const QRectF& onImage) const;
    void spanRows(const QRect& reach, bool first);
    void runJobs();
    std::vector<int> bandRows() const;
    void clear();
    void drawBand(int y0, int y1) const;

    BandPool& pool_;
    QImage& image_;
    QPainter* painter_ = nullptr; // as given to use()
    bool rectClip_ = false;       // whether its clip is one rectangle
    const QRegion visible_;
    const QPoint offset_;
    std::vector<State> states_;
    std::vector<QRegion> clips_; // image pixels
    std::vector<Call> calls_;
    std::vector<std::shared_ptr<Late>> jobs_;
    // The clip last given to use(), and what it came to.
    std::optional<QRegion> lastClip_, lastWithin_;
    int lastClipIndex_ = -1;
    int top_ = 0, bottom_ = 0; // the rows the calls reach, [top_, bottom_)
    int bandedRuns_ = 0;
};

} // namespace stage
