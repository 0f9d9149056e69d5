/*
 * Turns XML art layouts into symbol definitions and stops at the first problem with an ArtError
 * that names the file and, for a fault inside a layout, the line. Loading a folder sorts its
 * layout paths and gives each file its own parser, which walks one stream reader down the nested
 * elements; for each tag it copies the attributes out, takes those it knows and rejects what is
 * left. The parsing methods share the reader's position, so each must leave it on the end tag of
 * the element it was called for. The picture cache belongs to the caller and is shared across
 * files. Checking that instances name existing symbols and form no loop is a separate step, run on
 * definitions already loaded.
 */
#include "stage/ArtLoader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Runs of white space between list items (made once: compiling it costs more than a split).
const QRegularExpression& blanks() {
    static const QRegularExpression re(QStringLiteral("\\s+"));
    return re;
}

// Does not return, which is why flag(), parse() and others can end on an error call without
// returning a value.
[[noreturn]] void fail(const QString& file, qint64 line, const QString& message) {
    throw ArtError(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message).toStdString());
}

// The attributes of one element; each is taken once, and whatever is left over is an error.
class Attrs {
public:
    // Copies names and values into strings of its own, because the reader's views last only until
    // it moves on. An Attrs can therefore still report errors after the children have been read,
    // as parseGrid does.
    Attrs(const QXmlStreamReader& r, QString file, qint64 line)
        : file_(std::move(file)), line_(line), element_(r.name().toString()) {
        for (const auto& a : r.attributes())
            values_.emplace_back(a.name().toString(), a.value().toString());
    }

    qint64 line() const { return line_; }
    const QString& element() const { return element_; }
    [[noreturn]] void error(const QString& message) const { fail(file_, line_, message); }

    // Hands out the value as written, untrimmed, and removes it, so that done() finds only names
    // nobody asked for. A second take of the same name gives nothing.
    std::optional<QString> take(const QString& name) {
        for (auto it = values_.begin(); it != values_.end(); ++it) {
            if (it->first == name) {
                QString v = it->second;
                values_.erase(it);
                return v;
            }
        }
        return std::nullopt;
    }
    // A value of blanks alone counts as missing, so callers get a trimmed text with at least one
    // character in it.
    QString required(const QString& name) {
        auto v = take(name);
        if (!v || v->trimmed().isEmpty())
            error(QStringLiteral("<%1> needs the attribute %2").arg(element_, name));
        return v->trimmed();
    }
    // The fallback stands in for an absent attribute only: name="" gives the empty text, not the
    // fallback.
    QString string(const QString& name, const QString& fallback = {}) {
        auto v = take(name);
        return v ? *v : fallback;
    }
    // An absent attribute gives the fallback, but an empty one is an error, since "" does not
    // convert.
    double number(const QString& name, double fallback) {
        auto v = take(name);
        if (!v) return fallback;
        bool ok = false;
        const double d = v->trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            error(QStringLiteral("%1=\"%2\" is not a number").arg(name, *v));
        return d;
    }
    double positive(const QString& name, double fallback) {
        const double d = number(name, fallback);
        if (d < 0) error(QStringLiteral("%1 must not be negative").arg(name));
        return d;
    }
    // The minimum binds a written value, not the fallback. Callers use this to tell the two apart:
    // with fallback 0 and minimum 1, a result of 0 can only mean that the attribute was not given.
    int integer(const QString& name, int fallback, int min) {
        auto v = take(name);
        if (!v) return fallback;
        bool ok = false;
        const int i = v->trimmed().toInt(&ok);
        if (!ok || i < min)
            error(QStringLiteral("%1=\"%2\" is not a whole number of at least %3").arg(name, *v).arg(min));
        return i;
    }
    // Three outcomes: true, false or not given. The comparison is exact, so "True", "1" and "
    // true" are errors.
    std::optional<bool> flag(const QString& name) {
        auto v = take(name);
        if (!v) return std::nullopt;
        if (*v == QLatin1String("true")) return true;
        if (*v == QLatin1String("false")) return false;
        error(QStringLiteral("%1=\"%2\" is neither true nor false").arg(name, *v));
    }
    bool flag(const QString& name, bool fallback) { return flag(name).value_or(fallback); }
    std::optional<QColor> color(const QString& name, const QString& alphaName = {}) {
        auto v = take(name);
        // The alpha is taken before the colour is known to be there, so done() will not meet it as
        // a leftover even when the colour is absent. It must be a number in either case; its range
        // is checked only when there is a colour to apply it to.
        const double alpha = alphaName.isEmpty() ? 1 : number(alphaName, 1);
        if (!v) return std::nullopt;
        // QColor's own constructor also takes colour names and other lengths of hex; this pattern
        // narrows the format to six digits, so "red" and "#f00" are errors.
        static const QRegularExpression form(QStringLiteral("^#[0-9a-fA-F]{6}$"));
        if (!form.match(*v).hasMatch())
            error(QStringLiteral("%1=\"%2\" is not a colour #rrggbb").arg(name, *v));
        if (alpha < 0 || alpha > 1) error(QStringLiteral("%1 must lie between 0 and 1").arg(alphaName));
        QColor c(*v);
        c.setAlphaF(alpha);
        return c;
    }
    // Call it after the last take: a name not yet taken counts as unknown. The first leftover in
    // the order written is the one reported.
    void done() const {
        if (!values_.empty())
            error(QStringLiteral("<%1> has no attribute %2").arg(element_, values_.front().first));
    }

private:
    QString file_;
    qint64 line_;
    QString element_;
    // Kept in the order written and searched from the front; take() shrinks it.
    std::vector<std::pair<QString, QString>> values_;
};

// Where parts are being read: what they may carry.
struct Scope {
    int frames = 0;                                       // 0: no timeline (button looks)
    std::vector<std::pair<int, QString>>* labels = nullptr; // null: no labels here
};

// A recursive descent over one document. A method entered on a start tag returns with the reader
// on the matching end tag; nextChild() relies on this to tell a child's end from its parent's.
class Parser {
public:
    Parser(QString folder, QString file, ArtLoader::PictureCache& pictures)
        : folder_(std::move(folder)), file_(std::move(file)), pictures_(pictures) {}

    // The loop body runs at most once, because it returns after the root element. The lines below
    // the loop are reached only when no element was found.
    SymbolDefs parse(QIODevice& device) {
        r_.setDevice(&device);
        SymbolDefs out;
        while (nextStart()) {
            if (r_.name() != QLatin1String("art"))
                error(QStringLiteral("a layout file begins with <art>, not <%1>").arg(r_.name()));
            // <art> itself takes no attributes, so any it carries is an error.
            Attrs(r_, file_, tagLine_).done();
            while (nextChild()) {
                if (r_.name() != QLatin1String("symbol"))
                    error(QStringLiteral("unknown element <%1> (only <symbol> goes in <art>)").arg(r_.name()));
                out.push_back(parseSymbol());
            }
            // Anything after the root element is the reader's to report.
            while (!r_.atEnd()) r_.readNext();
            // A second root, as in <art/><art/>, puts the reader into its error state during the
            // draining above, and this call turns that into an ArtError.
            checkReader();
            return out;
        }
        checkReader();
        error(QStringLiteral("no <art> element"));
    }

private:
    // Uses the line the reader has reached, where the current token ends. Attrs::error() names the
    // line where the tag begins, which is the better choice for a fault in an attribute.
    [[noreturn]] void error(const QString& message) const { fail(file_, r_.lineNumber(), message); }

    // The reader does not throw: on malformed XML it records an error and atEnd() turns true, so a
    // loop over it ends as if the input were finished. Without this check a cut-short file would
    // pass as a complete one.
    void checkReader() const {
        if (r_.hasError()) error(r_.errorString());
    }

    // Moves to the next start element at this level; false at the end of the enclosing element.
    bool nextChild() {
        // The previous child must have been read up to its end tag, otherwise that end tag would
        // be taken for the parent's and the remaining siblings lost. Comments, processing
        // instructions and white space are stepped over; other text is an error.
        while (!r_.atEnd()) {
            // The reader stands where the previous token ended: for a start tag spread over
            // several lines, that is the line where it begins.
            tagLine_ = r_.lineNumber();
            r_.readNext();
            if (r_.isStartElement()) return true;
            if (r_.isEndElement()) return false;
            if (r_.isCharacters() && !r_.isWhitespace())
                error(QStringLiteral("unexpected text \"%1\"").arg(r_.text().trimmed()));
        }
        checkReader();
        return false;
    }
    bool nextStart() { return nextChild(); }

    // Needed even for <rect/>, because the reader gives a start and an end token for it, and this
    // call consumes the end one.
    void noChildren(const QString& element) {
        if (nextChild()) error(QStringLiteral("<%1> takes no elements inside").arg(element));
    }

    std::shared_ptr<SymbolDef> parseSymbol() {
        Attrs a(r_, file_, tagLine_);
        auto s = std::make_shared<SymbolDef>();
        s->file = file_;
        s->line = int(a.line());
        s->className = a.required(QStringLiteral("class"));
        // A package prefix is allowed ("vantorel.Main"), so that classes of two packages can
        // share a short name.
        static const QRegularExpression identifier(
            QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
        // "a.B" and "_x1" pass; "a..B", "1a" and "a-b" do not.
        if (!identifier.match(s->className).hasMatch())
            a.error(QStringLiteral("class \"%1\" is not a name of letters, digits and _").arg(s->className));
        s->frames = a.integer(QStringLiteral("frames"), 1, 1);
        s->stopped = a.flag(QStringLiteral("stopped"), false);
        s->role = a.string(QStringLiteral("role"));
        if (!s->role.isEmpty() && s->role != QLatin1String("day"))
            a.error(QStringLiteral("role \"%1\" is not one of: day").arg(s->role));
        a.done();
        // The scope points at the label list inside the symbol, so labels met among the parts go
        // straight into it. The frame count must be known first, since it bounds the labels and
        // spans within.
        parseParts(s->parts, Scope{s->frames, &s->labels});
        return s;
    }

    // Reads the parts inside the current element up to its end.
    void parseParts(std::vector<PartDef>& out, Scope scope) {
        // Appends to the list in document order. A label adds no part, and a grid adds all its
        // copies at the place where it stands.
        while (nextChild()) {
            const QString element = r_.name().toString();
            if (element == QLatin1String("label")) {
                // The label list is null inside a grid and inside a button look, so a label
                // directly in either one ends here.
                if (!scope.labels) error(QStringLiteral("<label> belongs in a symbol or a clip with frames"));
                Attrs a(r_, file_, tagLine_);
                const int frame = a.integer(QStringLiteral("frame"), 0, 1);
                const QString name = a.required(QStringLiteral("name"));
                // Frame 0 cannot be written, because the minimum is 1, so it stands for an absent
                // attribute.
                if (frame == 0) a.error(QStringLiteral("<label> needs the attribute frame"));
                if (frame > scope.frames)
                    a.error(QStringLiteral("label frame %1 is past the last frame %2").arg(frame).arg(scope.frames));
                a.done();
                scope.labels->emplace_back(frame, name);
                noChildren(element);
            } else if (element == QLatin1String("grid")) {
                parseGrid(out, scope);
            } else {
                out.push_back(parsePart(scope));
            }
        }
    }

    // Takes the attributes common to all kinds first, then those of the element's own kind. Each
    // branch has to call done() before the reader moves into the content, and must then consume
    // everything up to the end tag.
    PartDef parsePart(Scope scope) {
        const QString element = r_.name().toString();
        Attrs a(r_, file_, tagLine_);
        PartDef p;
        p.file = file_;
        p.line = int(a.line());
        p.name = a.string(QStringLiteral("name"));
        p.x = a.number(QStringLiteral("x"), 0);
        p.y = a.number(QStringLiteral("y"), 0);
        p.scaleX = a.number(QStringLiteral("scaleX"), 1);
        p.scaleY = a.number(QStringLiteral("scaleY"), 1);
        p.rotation = a.number(QStringLiteral("rotation"), 0);
        p.alpha = a.number(QStringLiteral("alpha"), 1);
        if (p.alpha < 0 || p.alpha > 1) a.error(QStringLiteral("alpha must lie between 0 and 1"));
        p.visible = a.flag(QStringLiteral("visible"), true);
        // Stays unset when not written, so "not given" remains distinct from an explicit false.
        p.mouse = a.flag(QStringLiteral("mouse"));
        readSpan(a, p, scope);

        if (element == QLatin1String("clip")) {
            p.mouseChildren = a.flag(QStringLiteral("mouseChildren"));
            // The attribute decides between the two meanings of <clip>. With it the part is an
            // instance, and since frames and stopped are not taken on this path, writing either is
            // an error. Without it the clip is defined in place.
            if (auto sym = a.take(QStringLiteral("symbol"))) {
                p.kind = PartDef::Kind::Instance;
                p.symbol = sym->trimmed();
                if (p.symbol.isEmpty()) a.error(QStringLiteral("symbol is empty"));
                a.done();
                if (nextChild())
                    error(QStringLiteral("an instance of %1 takes no parts inside; its symbol has them").arg(p.symbol));
            } else {
                p.kind = PartDef::Kind::Clip;
                p.frames = a.integer(QStringLiteral("frames"), 1, 1);
                p.stopped = a.flag(QStringLiteral("stopped"), false);
                a.done();
                // Children are measured against this clip's own frames, not those around it: in a
                // clip of 2 frames, frame="3" is an error even if the enclosing symbol has 10.
                parseParts(p.children, Scope{p.frames, &p.labels});
            }
        } else if (element == QLatin1String("text")) {
            p.kind = PartDef::Kind::Text;
            readText(a, p);
        } else if (element == QLatin1String("rect") || element == QLatin1String("roundRect")) {
            p.kind = element == QLatin1String("rect") ? PartDef::Kind::Rect : PartDef::Kind::RoundRect;
            p.w = a.positive(QStringLiteral("w"), 0);
            p.h = a.positive(QStringLiteral("h"), 0);
            // Taken for roundRect alone, so a radius on a plain rect is left over and done()
            // reports it.
            if (p.kind == PartDef::Kind::RoundRect) p.radius = a.positive(QStringLiteral("radius"), 0);
            readStyle(a, p);
            a.done();
            noChildren(element);
        } else if (element == QLatin1String("circle")) {
            p.kind = PartDef::Kind::Circle;
            p.radius = a.positive(QStringLiteral("r"), 0);
            readStyle(a, p);
            a.done();
            noChildren(element);
        } else if (element == QLatin1String("line") || element == QLatin1String("polygon")) {
            p.kind = element == QLatin1String("line") ? PartDef::Kind::Line : PartDef::Kind::Polygon;
            p.points = readPoints(a, p.kind == PartDef::Kind::Line ? 2 : 3);
            readStyle(a, p);
            // Together with readStyle's demand for a fill or a line colour, this makes the line
            // colour compulsory on a <line>.
            if (p.kind == PartDef::Kind::Line && p.fill) a.error(QStringLiteral("a <line> has no fill"));
            a.done();
            noChildren(element);
        } else if (element == QLatin1String("picture")) {
            p.kind = PartDef::Kind::Picture;
            p.source = a.required(QStringLiteral("file"));
            p.svg = picture(a, p.source);
            // The view box gives the natural size if it is not empty, otherwise the SVG's default
            // size. Each side falls back by itself: a 200 by 100 view box with only w="50" gives
            // 50 by 100.
            const QSizeF natural = p.svg->viewBoxF().isEmpty() ? QSizeF(p.svg->defaultSize()) : p.svg->viewBoxF().size();
            p.w = a.positive(QStringLiteral("w"), natural.width());
            p.h = a.positive(QStringLiteral("h"), natural.height());
            a.done();
            noChildren(element);
        } else if (element == QLatin1String("bitmap")) {
            p.kind = PartDef::Kind::Bitmap;
            p.source = a.required(QStringLiteral("file"));
            // Decoded anew for each <bitmap> element, unlike pictures, which are cached. Copies
            // made by a grid share the pixels, because QImage copies its data only on a write.
            p.image = bitmap(a, p.source);
            p.smoothing = a.flag(QStringLiteral("smoothing"), false);
            a.done();
            noChildren(element);
        } else if (element == QLatin1String("button")) {
            p.kind = PartDef::Kind::Button;
            a.done();
            readButton(p);
        } else {
            a.error(QStringLiteral("unknown element <%1>").arg(element));
        }
        return p;
    }

    void readSpan(Attrs& a, PartDef& p, Scope scope) {
        // Each of the three is 0 when not written. With none of them, the part keeps the from and
        // to that PartDef starts with.
        const int frame = a.integer(QStringLiteral("frame"), 0, 1);
        const int from = a.integer(QStringLiteral("from"), 0, 1);
        const int to = a.integer(QStringLiteral("to"), 0, 1);
        if (!frame && !from && !to) return;
        if (!scope.frames) a.error(QStringLiteral("a button look has no frames"));
        if (frame && (from || to)) a.error(QStringLiteral("give frame, or from and to, not both"));
        // In a scope of 10 frames, frame="4" gives 4 to 4, from="3" gives 3 to 10 and to="5" gives
        // 1 to 5. With from="12" alone the end becomes 10, and the order check below rejects it.
        p.from = frame ? frame : (from ? from : 1);
        p.to = frame ? frame : (to ? to : scope.frames);
        if (p.to > scope.frames)
            a.error(QStringLiteral("frame %1 is past the last frame %2").arg(p.to).arg(scope.frames));
        if (p.from > p.to) a.error(QStringLiteral("from %1 is after to %2").arg(p.from).arg(p.to));
    }

    void readText(Attrs& a, PartDef& p) {
        TextFormat& f = p.format;
        f.font = a.string(QStringLiteral("font"), f.font);
        f.size = a.positive(QStringLiteral("size"), f.size);
        f.bold = a.flag(QStringLiteral("bold"), false);
        f.italic = a.flag(QStringLiteral("italic"), false);
        // rgb() carries the alpha in its top byte; the mask leaves the 24-bit colour, so "#ff8000"
        // goes from 0xffff8000 to 0xff8000.
        if (auto c = a.color(QStringLiteral("color")))
            f.color = c->rgb() & 0xffffff;
        const QString align = a.string(QStringLiteral("align"), QStringLiteral("left"));
        if (align == QLatin1String("left")) f.align = Qt::AlignLeft;
        else if (align == QLatin1String("center")) f.align = Qt::AlignHCenter;
        else if (align == QLatin1String("right")) f.align = Qt::AlignRight;
        else if (align == QLatin1String("justify")) f.align = Qt::AlignJustify;
        else a.error(QStringLiteral("align=\"%1\" is none of left, center, right, justify").arg(align));
        f.leading = a.number(QStringLiteral("leading"), 0);
        p.w = a.positive(QStringLiteral("w"), 100);
        // Depends on the size read above: a size of 12 gives a height of 15.
        p.h = a.positive(QStringLiteral("h"), f.size * 1.25);
        p.wordWrap = a.flag(QStringLiteral("wrap"), false);
        // Follows wrap unless written, so wrap has to be read first.
        p.multiline = a.flag(QStringLiteral("multiline"), p.wordWrap);
        p.autoSize = a.flag(QStringLiteral("autoSize"), false);
        p.html = a.flag(QStringLiteral("html"), false);
        p.wheel = a.flag(QStringLiteral("wheel"), false);
        a.done();
        // Keeps the text as it stands, blanks and line breaks included, and leaves the reader on
        // the end tag, so no noChildren() follows. It bypasses nextChild(), hence the error check
        // of its own: a nested element puts the reader into its error state.
        p.text = r_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r_.hasError()) error(QStringLiteral("<text> holds text only: %1").arg(r_.errorString()));
    }

    void readStyle(Attrs& a, PartDef& p) {
        p.fill = a.color(QStringLiteral("fill"), QStringLiteral("fillAlpha"));
        p.lineColor = a.color(QStringLiteral("line"), QStringLiteral("lineAlpha"));
        p.lineWidth = a.positive(QStringLiteral("lineWidth"), 1);
        // What counts is that a colour is given, not that it shows: a shape with a fill and
        // fillAlpha="0" is accepted.
        if (!p.fill && !p.lineColor)
            a.error(QStringLiteral("<%1> draws nothing: give it a fill or a line colour").arg(a.element()));
    }

    QVector<QPointF> readPoints(Attrs& a, int min) {
        const QString text = a.required(QStringLiteral("points"));
        QVector<QPointF> points;
        // Blanks separate the points and a comma the two numbers: "0,0 10,5" is two points, while
        // "0, 0" fails because the blank splits it into "0," and "0".
        for (const QString& pair : text.split(blanks(), Qt::SkipEmptyParts)) {
            const auto xy = pair.split(QLatin1Char(','));
            bool okX = false, okY = false;
            if (xy.size() == 2) {
                const double x = xy[0].toDouble(&okX), y = xy[1].toDouble(&okY);
                if (okX && okY && std::isfinite(x) && std::isfinite(y)) {
                    points.append({x, y});
                    continue;
                }
            }
            a.error(QStringLiteral("points: \"%1\" is not x,y").arg(pair));
        }
        if (points.size() < min)
            a.error(QStringLiteral("<%1> needs at least %2 points").arg(a.element()).arg(min));
        return points;
    }

    void readButton(PartDef& p) {
        // One flag for each look, so that a repeated element is caught instead of adding its parts
        // to the first one's list.
        bool seenUp = false, seenDown = false, seenHit = false;
        while (nextChild()) {
            const QString element = r_.name().toString();
            std::vector<PartDef>* look = nullptr;
            bool* seen = nullptr;
            if (element == QLatin1String("up")) { look = &p.up; seen = &seenUp; }
            else if (element == QLatin1String("down")) { look = &p.down; seen = &seenDown; }
            else if (element == QLatin1String("hit")) { look = &p.hit; seen = &seenHit; }
            else error(QStringLiteral("unknown element <%1> in <button> (up, down, hit)").arg(element));
            if (*seen) error(QStringLiteral("a second <%1> in one <button>").arg(element));
            *seen = true;
            Attrs(r_, file_, tagLine_).done();
            // Copied because parseParts moves tagLine_ on to the tags inside, and the error should
            // name the look itself.
            const qint64 line = tagLine_;
            // The empty scope means no frames and no labels, so frame, from and to are errors on
            // the parts directly inside. A clip defined in the look opens a scope of its own
            // again.
            parseParts(*look, Scope{});
            if (look->empty()) fail(file_, line, QStringLiteral("<%1> has no parts").arg(element));
        }
        // down and hit may be left out; their lists then stay empty.
        if (!seenUp) fail(file_, p.line, QStringLiteral("<button> needs an <up> look"));
    }

    // A grid repeats its parts over columns and rows, each copy moved by (dx, dy) per step and
    // with {col} and {row} in its name, symbol and text replaced by the step's keys.
    void parseGrid(std::vector<PartDef>& out, Scope scope) {
        Attrs a(r_, file_, tagLine_);
        const QStringList cols = keys(a, QStringLiteral("cols"));
        const QStringList rows = keys(a, QStringLiteral("rows"));
        const double x0 = a.number(QStringLiteral("x"), 0), y0 = a.number(QStringLiteral("y"), 0);
        const double dx = a.number(QStringLiteral("dx"), 0), dy = a.number(QStringLiteral("dy"), 0);
        a.done();
        std::vector<PartDef> cell;
        // Spans are still measured against the surrounding timeline, but labels are refused. A
        // grid inside this one is expanded during this call, so its own keys have already replaced
        // {col} and {row} before the outer grid's turn comes.
        parseParts(cell, Scope{scope.frames, nullptr});
        if (cell.empty()) a.error(QStringLiteral("<grid> has no parts"));
        // Copies come out row by row. With cols="3" rows="a b" x="5" dx="10" dy="20", a part at
        // (1, 0) gives six copies, and the one for column 3, row b lies at (1 + 5 + 20, 0 + 0 +
        // 20) = (26, 20).
        for (int ri = 0; ri < rows.size(); ++ri) {
            for (int ci = 0; ci < cols.size(); ++ci) {
                for (const PartDef& part : cell) {
                    PartDef copy = part;
                    substitute(copy, cols[ci], rows[ri]);
                    // Only the part itself is moved; parts nested in it keep their own x and y.
                    copy.x += x0 + ci * dx;
                    copy.y += y0 + ri * dy;
                    out.push_back(std::move(copy));
                }
            }
        }
    }

    static QStringList keys(Attrs& a, const QString& name) {
        const QString v = a.required(name);
        // A single whole number is a count: "3" gives the keys 1, 2 and 3. Anything else is a list
        // of keys: "sun mon" gives two, and so does "1 2". required() has ruled out blank text, so
        // the list has at least one key.
        bool isCount = false;
        const int n = v.toInt(&isCount);
        QStringList out;
        if (isCount) {
            if (n < 1) a.error(QStringLiteral("%1 must be at least 1").arg(name));
            for (int i = 1; i <= n; ++i) out << QString::number(i);
        } else {
            out = v.split(blanks(), Qt::SkipEmptyParts);
        }
        return out;
    }

    static void substitute(PartDef& p, const QString& col, const QString& row) {
        // The file of a picture or bitmap is not among these: it was opened while the cell was
        // being read, so placeholders in it are not replaced.
        for (QString* s : {&p.name, &p.symbol, &p.text}) {
            s->replace(QLatin1String("{col}"), col);
            s->replace(QLatin1String("{row}"), row);
        }
        // Nested parts take the same keys, down through clips and button looks.
        for (auto* list : {&p.children, &p.up, &p.down, &p.hit})
            for (PartDef& c : *list) substitute(c, col, row);
    }

    // Picture and bitmap files are relative to the art folder and stay inside it.
    QString artPath(Attrs& a, const QString& file) {
        // Only a whole ".." step is refused; a name such as "a..b.svg" passes.
        if (QDir::isAbsolutePath(file) || file.split(QLatin1Char('/')).contains(QLatin1String("..")))
            a.error(QStringLiteral("file \"%1\" must be a path inside the art folder").arg(file));
        const QString path = folder_ + QLatin1Char('/') + file;
        if (!QFileInfo(path).isFile()) a.error(QStringLiteral("no file %1 in the art folder").arg(file));
        return path;
    }

    std::shared_ptr<QSvgRenderer> picture(Attrs& a, const QString& file) {
        const QString path = artPath(a, file);
        // The cache is keyed by the full path, so parts and files that name the same picture share
        // one renderer. An unreadable picture throws before the insert and is never cached.
        if (auto it = pictures_.find(path); it != pictures_.end()) return *it;
        auto svg = std::make_shared<QSvgRenderer>(path);
        if (!svg->isValid()) a.error(QStringLiteral("%1 is not a readable SVG picture").arg(file));
        pictures_.insert(path, svg);
        return svg;
    }

    QImage bitmap(Attrs& a, const QString& file) {
        QImage image(artPath(a, file));
        if (image.isNull()) a.error(QStringLiteral("%1 is not a readable image").arg(file));
        return image;
    }

    // Prefixed to picture and bitmap paths with a slash added, so it comes without one at its end.
    QString folder_;
    QString file_;
    ArtLoader::PictureCache& pictures_;
    QXmlStreamReader r_;
    // The line where the latest tag begins. nextChild() overwrites it at each token, so build the
    // Attrs, or copy the line, before reading on.
    qint64 tagLine_ = 1;
};

// Lists the instances at any depth, but does not enter the symbols they name. The pointers lead
// into the given lists and hold only while those are neither changed nor destroyed.
void collectInstances(const std::vector<PartDef>& parts, std::vector<const PartDef*>& out) {
    for (const PartDef& p : parts) {
        if (p.kind == PartDef::Kind::Instance) out.push_back(&p);
        for (const auto* list : {&p.children, &p.up, &p.down, &p.hit}) collectInstances(*list, out);
    }
}

} // namespace

// Trailing slashes go, since paths are joined with one. The length limit keeps ":/", the root of
// the Qt resources, whole. The cache is held by reference and must outlive the loader.
ArtLoader::ArtLoader(QString folder, PictureCache& pictures) : folder_(std::move(folder)), pictures_(pictures) {
    while (folder_.size() > 2 && folder_.endsWith(QLatin1Char('/'))) folder_.chop(1);
}

SymbolDefs ArtLoader::loadFolder() {
    if (!QFileInfo(folder_).isDir())
        throw ArtError(QStringLiteral("%1: no art folder there").arg(folder_).toStdString());
    QStringList files;
    QDirIterator it(folder_, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    // Directory order varies between systems; sorting makes the order of the symbols, and which
    // error comes first, repeatable.
    std::sort(files.begin(), files.end());
    SymbolDefs out;
    for (const QString& f : files) {
        SymbolDefs more = read(f); // the iterator's paths already begin with the folder
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

SymbolDefs ArtLoader::loadFile(const QString& path) {
    // Absolute and resource paths are used as they are, others start at the art folder. Pictures
    // named in the layout are looked up in the art folder in either case, not beside the layout.
    return read(QDir::isAbsolutePath(path) || path.startsWith(QLatin1Char(':')) ? path : folder_ + QLatin1Char('/') + path);
}

SymbolDefs ArtLoader::read(const QString& full) {
    QFile f(full);
    if (!f.open(QIODevice::ReadOnly))
        throw ArtError(QStringLiteral("%1:0: cannot read the file").arg(full).toStdString());
    return Parser(folder_, full, pictures_).parse(f);
}

void ArtLoader::checkReferences(const SymbolDefs& added, const std::function<bool(const QString&)>& known) {
    QHash<QString, const SymbolDef*> byName;
    // All names are gathered before any reference is checked, so symbols may refer to each other
    // in any order and across files.
    for (const auto& s : added) byName.insert(s->className, s.get());
    for (const auto& s : added) {
        std::vector<const PartDef*> refs;
        collectInstances(s->parts, refs);
        for (const PartDef* p : refs)
            if (!byName.contains(p->symbol) && !known(p->symbol))
                fail(p->file, p->line, QStringLiteral("no symbol %1 in the art").arg(p->symbol));
    }
    // A symbol that holds an instance of itself, directly or through others, could never be
    // built: find such a loop by a depth-first walk from each new symbol.
    enum Mark { Unseen, Open, Closed };
    // Open means on the path now being walked, Closed means walked to its end. Meeting a Closed
    // symbol again is no loop: if A holds B and C and both hold D, D is simply not walked twice.
    QHash<QString, Mark> marks;
    std::function<void(const SymbolDef&)> visit = [&](const SymbolDef& s) {
        marks[s.className] = Open;
        std::vector<const PartDef*> refs;
        collectInstances(s.parts, refs);
        for (const PartDef* p : refs) {
            const SymbolDef* next = byName.value(p->symbol);
            // The check above has shown that each name is either added or known, so a null here
            // can only be a known symbol.
            if (!next) continue; // an earlier symbol: it leads to no added one
            const Mark m = marks.value(p->symbol, Unseen);
            // If A holds B and B holds A, the walk opens A, then B, and finds A still open; the
            // error points at the instance of A inside B.
            if (m == Open)
                fail(p->file, p->line, QStringLiteral("this instance of %1 in %2 makes %1 hold itself")
                                           .arg(p->symbol, s.className));
            if (m == Unseen) visit(*next);
        }
        marks[s.className] = Closed;
    };
    // Not every symbol is reached from the first, so each one still unmarked starts a walk of its
    // own.
    for (const auto& s : added)
        if (marks.value(s->className, Unseen) == Unseen) visit(*s);
}

} // namespace stage
