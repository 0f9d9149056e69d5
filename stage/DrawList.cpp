#include "stage/DrawList.h"

#include "stage/BandPool.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// How far a unit of the world reaches in device pixels, at most.
double largestScale(const QTransform& w) {
    return std::max(std::hypot(w.m11(), w.m12()), std::hypot(w.m21(), w.m22()));
}

// A line Qt draws as a thin one: a pixel or less (about) on the device.
bool thinLine(const QPen& pen, const QTransform& w) { return pen.isCosmetic() || pen.widthF() * largestScale(w) <= 1.5; }

} // namespace

DrawList::DrawList(BandPool& pool, QImage& image, const QRegion& visible, QPoint offset)
    : pool_(pool), image_(image), visible_(visible & image.rect()), offset_(offset) {}

// (Every job is made, so that no cache waits on a list that is gone.)
DrawList::~DrawList() { runJobs(); }

void DrawList::use(QPainter& painter, const QRegion* clip, const QRegion* within) {
    painter_ = &painter;
    rectClip_ = clip && clip->rectCount() == 1;
    // The clip as image pixels, worked out again only when it is another one.
    const bool sameClip = bool(clip) == bool(lastClip_) && (!clip || *clip == *lastClip_)
                       && bool(within) == bool(lastWithin_) && (!within || *within == *lastWithin_);
    if (!sameClip) {
        lastClip_ = clip ? std::optional<QRegion>(*clip) : std::nullopt;
        lastWithin_ = within ? std::optional<QRegion>(*within) : std::nullopt;
        if (!clip && !within) {
            lastClipIndex_ = -1;
        } else {
            QRegion r = visible_;
            if (clip) r &= clip->translated(offset_);
            if (within) r &= within->translated(offset_);
            clips_.push_back(r);
            lastClipIndex_ = int(clips_.size()) - 1;
        }
    }
    State s{painter.deviceTransform(), painter.opacity(), painter.renderHints(), painter.compositionMode(),
            lastClipIndex_};
    if (!states_.empty()) {
        const State& l = states_.back();
        if (l.world == s.world && l.opacity == s.opacity && l.hints == s.hints && l.mode == s.mode && l.clip == s.clip)
            return;
    }
    states_.push_back(std::move(s));
}

// Keeps a call that can paint within onImage (image pixels, before its clip), unless its clip
// leaves none of that.
void DrawList::keep(Call&& c, const QRectF& onImage) {
    if (states_.empty() || !onImage.isValid()) return;
    const State& s = states_.back();
    // Qt fills a turned rectangle or image by stepping along its edges from the clip's top
    // row, and draws a line of a pixel or less by stepping along it from where it enters a
    // rectangular clip: a band's edge through either would move the steps. Such a call is drawn
    // whole by one band.
    if (c.kind == Kind::StrokePath) {
        c.whole = thinLine(c.pen, s.world);
    } else {
        c.whole = c.kind != Kind::FillPath && s.world.type() > QTransform::TxScale;
    }
    c.state = int(states_.size()) - 1;
    const QRect reach = reachOf(c, onImage);
    if (reach.isEmpty()) return;
    c.reach = reach;
    spanRows(reach, calls_.empty());
    calls_.push_back(std::move(c));
}

// The rows the calls reach take in reach's too (first: as the first call's).
void DrawList::spanRows(const QRect& reach, bool first) {
    top_ = first ? reach.top() : std::min(top_, reach.top());
    bottom_ = first ? reach.bottom() + 1 : std::max(bottom_, reach.bottom() + 1);
}

QRect DrawList::reachOf(const Call& c, const QRectF& onImage) const {
    const int clip = states_[size_t(c.state)].clip;
    // (two pixels more all round: antialiased edges and smooth scaling reach a pixel past)
    return onImage.toAlignedRect().adjusted(-2, -2, 2, 2) & (clip < 0 ? visible_ : clips_[size_t(clip)]).boundingRect();
}

void DrawList::fillRect(const QRectF& r, const QColor& c) {
    if (states_.empty()) return;
    Call call{Kind::FillRect, 0, {}, r, c, {}, {}, {}};
    keep(std::move(call), states_.back().world.mapRect(r));
}

void DrawList::fillRect(const QRect& r, const QColor& c) {
    if (states_.empty()) return;
    Call call{Kind::FillWholeRect, 0, {}, QRectF(r), c, {}, {}, {}};
    keep(std::move(call), states_.back().world.mapRect(QRectF(r)));
}

void DrawList::fillPath(const QPainterPath& path, const QColor& c) {
    if (states_.empty()) return;
    const QRectF onImage = states_.back().world.mapRect(path.controlPointRect());
    keep(Call{Kind::FillPath, 0, {}, {}, c, path, {}, {}}, onImage);
}

void DrawList::strokePath(const QPainterPath& path, const QPen& pen) {
    if (states_.empty()) return;
    const QTransform& w = states_.back().world;
    // Qt draws a line of a pixel or less straight into the pixels, with a blend of its own,
    // only under a clip of one rectangle (which a band's is): under another clip, or none, it is
    // drawn here as the painter would.
    if (thinLine(pen, w) && !rectClip_) {
        flush();
        painter_->strokePath(path, pen);
        return;
    }
    // How far the stroke reaches out of the path's points, in image pixels.
    double half = 1;
    if (!pen.isCosmetic()) {
        const double scale = largestScale(w);
        const double join = pen.joinStyle() == Qt::MiterJoin ? std::max(pen.miterLimit(), 1.0) : 1.0;
        const double square = pen.capStyle() == Qt::SquareCap ? M_SQRT2 : 1.0;
        half = std::max(pen.widthF(), 1.0) / 2 * std::max(join, square) * scale + 1;
    }
    const QRectF onImage = w.mapRect(path.controlPointRect()).adjusted(-half, -half, half, half);
    keep(Call{Kind::StrokePath, 0, {}, {}, {}, path, pen, {}}, onImage);
}

void DrawList::drawImage(const QPointF& at, const QImage& img) {
    if (states_.empty() || img.isNull()) return;
    const QRectF box(at, img.deviceIndependentSize());
    keep(Call{Kind::Image, 0, {}, box, {}, {}, {}, img}, states_.back().world.mapRect(box));
}

void DrawList::drawImage(const QRectF& box, const QImage& img) {
    if (states_.empty() || img.isNull()) return;
    keep(Call{Kind::ImageInBox, 0, {}, box, {}, {}, {}, img}, states_.back().world.mapRect(box));
}

void DrawList::drawLate(QPoint at, const std::shared_ptr<Late>& late, const QRect& bound) {
    if (!late->made && late->queued != this) {
        if (late->queued) {
            late->ensure(); // another list's, which has not drawn yet
        } else {
            late->queued = this;
            jobs_.push_back(late);
        }
    }
    if (late->made) {
        drawImage(at + late->offset, late->image);
        return;
    }
    if (states_.empty()) return;
    Call call{Kind::Image, 0, {}, QRectF(at, QSizeF()), {}, {}, {}, {}};
    call.late = late;
    keep(std::move(call), states_.back().world.mapRect(QRectF(bound.translated(at))));
}

// The jobs, spread over the pool's threads: each group's on one thread while that thread's
// share stays under an even one (a group of more is cut in pieces of about an even share),
// the pieces largest first, each where its group went last time the threads were as many, or
// else to the thread with least.
void DrawList::runJobs() {
    std::vector<Late*> todo;
    for (const auto& j : jobs_)
        if (!j->made) todo.push_back(j.get());
    jobs_.clear();
    if (todo.empty()) return;
    const int n = std::min(pool_.bands(), int(todo.size()));
    if (n <= 1) {
        for (Late* l : todo) l->ensure();
        return;
    }
    std::stable_sort(todo.begin(), todo.end(), [](const Late* a, const Late* b) { return a->group < b->group; });
    double total = 0;
    for (const Late* l : todo) total += l->cost;
    const double even = total / n;
    struct Piece {
        size_t first, end;
        double cost;
        quint64 group;
    };
    std::vector<Piece> pieces;
    for (size_t i = 0; i < todo.size();) {
        Piece p{i, i, 0, todo[i]->group};
        while (p.end < todo.size() && todo[p.end]->group == p.group && (p.end == p.first || p.cost + todo[p.end]->cost <= even))
            p.cost += todo[p.end++]->cost;
        pieces.push_back(p);
        i = p.end;
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.cost > b.cost; });
    std::vector<std::vector<Late*>> share(static_cast<size_t>(n));
    std::vector<double> load(static_cast<size_t>(n), 0.0);
    for (const Piece& p : pieces) {
        size_t to = size_t(p.group % quint64(n));
        if (load[to] + p.cost > even * 1.05)
            to = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        load[to] += p.cost;
        share[to].insert(share[to].end(), todo.begin() + std::ptrdiff_t(p.first), todo.begin() + std::ptrdiff_t(p.end));
    }
    pool_.run(n, [&](int i) {
        for (Late* l : share[size_t(i)]) l->make();
    });
    for (Late* l : todo) l->made = true;
}

// Forgets the calls drawn; the state given last stands for the calls to come.
void DrawList::clear() {
    calls_.clear();
    if (states_.empty()) return;
    State last = std::move(states_.back());
    states_.clear();
    if (last.clip >= 0) {
        QRegion clip = std::move(clips_[size_t(last.clip)]);
        clips_.clear();
        clips_.push_back(std::move(clip));
        last.clip = lastClipIndex_ = 0;
    } else {
        clips_.clear();
    }
    states_.push_back(std::move(last));
}

bool DrawList::flush() {
    if (!jobs_.empty()) {
        runJobs();
        // The late images in place, as made, and the rows all the calls reach.
        bool any = false;
        for (Call& c : calls_) {
            if (c.late) {
                c.image = c.late->image;
                c.rect = QRectF(c.rect.topLeft() + QPointF(c.late->offset), c.image.deviceIndependentSize());
                c.reach = c.image.isNull() ? QRect() : reachOf(c, states_[size_t(c.state)].world.mapRect(c.rect));
                c.late.reset();
            }
            if (c.reach.isEmpty()) continue;
            spanRows(c.reach, !any);
            any = true;
        }
        if (!any) calls_.clear();
    }
    if (calls_.empty()) {
        clear();
        return false;
    }
    const std::vector<int> cuts = bandRows();
    pool_.run(int(cuts.size()) - 1, [&](int i) { drawBand(cuts[size_t(i)], cuts[size_t(i) + 1]); });
    clear();
    const bool banded = cuts.size() > 2;
    bandedRuns_ += banded;
    return banded;
}

// Where the bands start, and the end of the last: each band about as much work as the others,
// the work of a call counted as a fixed cost and its pixels, spread over the rows it reaches.
// No band starts inside a call that must be drawn whole.
std::vector<int> DrawList::bandRows() const {
    const int rows = bottom_ - top_;
    const int n = std::clamp(rows / kMinBandRows, 1, pool_.bands());
    std::vector<int> cuts{top_};
    if (n > 1) {
        constexpr double kCallCost = 3000; // as many pixels as a call's own cost, about
        std::vector<double> weight(size_t(rows) + 1, 0.0);
        std::vector<int> inside(size_t(rows) + 1, 0); // whole calls holding the edge above row y
        for (const Call& c : calls_) {
            const QRect r = c.reach & QRect(0, top_, image_.width(), rows);
            if (r.isEmpty()) continue;
            const double perRow = (kCallCost + double(r.width()) * r.height()) / r.height();
            weight[size_t(r.top() - top_)] += perRow;
            weight[size_t(r.bottom() + 1 - top_)] -= perRow;
            if (c.whole) {
                ++inside[size_t(r.top() + 1 - top_)];
                --inside[size_t(r.bottom() + 1 - top_)];
            }
        }
        for (int y = 1; y <= rows; ++y) inside[size_t(y)] += inside[size_t(y) - 1];
        double total = 0, run = 0;
        for (int y = 0; y < rows; ++y) total += (run += weight[size_t(y)]);
        double done = 0;
        run = 0;
        int y = 0;
        for (int band = 1; band < n; ++band) {
            const double want = total * band / n;
            const int least = cuts.back() + kMinBandRows, most = bottom_ - kMinBandRows;
            if (least > most) break;
            while (y < rows && (top_ + y < least || done + run + weight[size_t(y)] <= want)) {
                run += weight[size_t(y)];
                done += run;
                ++y;
            }
            // The nearest edge at or after the balanced one that cuts no whole call, else before.
            int cut = std::clamp(top_ + y, least, most);
            int after = cut, before = cut;
            while (after <= most && inside[size_t(after - top_)] > 0) ++after;
            while (before >= least && inside[size_t(before - top_)] > 0) --before;
            if (after <= most) cut = after;
            else if (before >= least) cut = before;
            else break;
            cuts.push_back(cut);
        }
    }
    cuts.push_back(bottom_);
    return cuts;
}

// Draws the calls that reach rows [y0, y1), clipped to them.
void DrawList::drawBand(int y0, int y1) const {
    if (y1 <= y0) return;
    const QRect rows(0, y0, image_.width(), y1 - y0);
    uchar* const bits = const_cast<uchar*>(image_.constBits()); // what the walk's painter paints
    QImage view(bits, image_.width(), image_.height(), image_.bytesPerLine(), image_.format());
    QPainter p(&view);
    p.setRenderHints(p.renderHints(), false);
    int at = -2, clip = -2;
    QPainter::RenderHints hints = p.renderHints();
    QPainter::CompositionMode mode = p.compositionMode();
    double opacity = p.opacity();
    const QTransform* world = nullptr;
    for (const Call& c : calls_) {
        if (c.reach.isEmpty() || c.reach.bottom() < y0 || c.reach.top() >= y1) continue;
        if (c.state != at) {
            const State& s = states_[size_t(c.state)];
            if (s.hints != hints) {
                p.setRenderHints(hints & ~s.hints, false);
                p.setRenderHints(s.hints, true);
                hints = s.hints;
            }
            if (s.mode != mode) p.setCompositionMode(mode = s.mode);
            if (s.opacity != opacity) p.setOpacity(opacity = s.opacity);
            if (s.clip != clip) {
                p.setWorldTransform(QTransform());
                world = nullptr;
                p.setClipRegion((s.clip < 0 ? visible_ : clips_[size_t(s.clip)]) & rows);
                clip = s.clip;
            }
            if (!world || *world != s.world) {
                p.setWorldTransform(s.world);
                world = &s.world;
            }
            at = c.state;
        }
        switch (c.kind) {
        case Kind::FillRect:
            p.fillRect(c.rect, c.color);
            break;
        case Kind::FillWholeRect:
            p.fillRect(c.rect.toRect(), c.color);
            break;
        case Kind::FillPath:
        case Kind::StrokePath: {
            // A path of its own: Qt keeps a path's converted form and bounds in it when first
            // drawn, which bands drawing one shared path at once would make together.
            QPainterPath own = c.path;
            if (own.elementCount() > 0) {
                const QPainterPath::Element e = own.elementAt(0);
                own.setElementPositionAt(0, e.x, e.y);
            }
            if (c.kind == Kind::FillPath) p.fillPath(own, c.color);
            else p.strokePath(own, c.pen);
            break;
        }
        case Kind::Image:
            p.drawImage(c.rect.topLeft(), c.image);
            break;
        case Kind::ImageInBox:
            p.drawImage(c.rect, c.image);
            break;
        }
    }
}

} // namespace stage
