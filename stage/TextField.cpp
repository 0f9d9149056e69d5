#include "stage/TextField.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace stage {

namespace {

// HTML comes from feeds: nothing it names is ever loaded (a picture takes no room).
class ContainedDocument : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl&) override {
        if (type == QTextDocument::ImageResource) {
            QImage none(1, 1, QImage::Format_ARGB32_Premultiplied);
            none.fill(Qt::transparent);
            return none;
        }
        return {};
    }
};

QString normalizedBreaks(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// One font object per look, kept: a new QFont looks its font engine up in the font database
// again (a good part of laying out a short field), a kept one has it at hand.
QFont fontOf(const TextFormat& f) {
    thread_local QHash<QString, QFont> fonts;
    const int px = std::max(1, int(std::lround(f.size)));
    const QString key = f.font + QChar(0) + QString::number(px) + QChar(f.bold ? 'b' : '-') + QChar(f.italic ? 'i' : '-');
    auto it = fonts.constFind(key);
    if (it != fonts.cend()) return *it;
    if (fonts.size() > 256) fonts.clear();
    QFont font(f.font);
    font.setPixelSize(px);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    fonts.insert(key, font);
    return font;
}

// Whether plain text can be laid out line by line as the document would: left-to-right text
// whose only breaks are new lines. Anything that could make a paragraph read right to left, or
// that the document treats as a break or an object of its own, goes through the document.
bool linesFit(const QString& s, bool lineSeparators = false) {
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20) {
            if (u == '\n' || u == '\t') continue;
            return false;
        }
        if (lineSeparators && u == 0x2028) continue; // a <br>: a break within the paragraph
        // Marks stack above and below their letter, beyond any line's box.
        if (c.isMark() || c.isSurrogate() || u == 0x2028 || u == 0x2029 || u == 0xfdd0 || u == 0xfdd1 || u == 0xfffc)
            return false;
        switch (c.direction()) {
        case QChar::DirR: case QChar::DirAL: case QChar::DirAN:
        case QChar::DirRLE: case QChar::DirRLO: case QChar::DirLRE: case QChar::DirLRO: case QChar::DirPDF:
        case QChar::DirRLI: case QChar::DirLRI: case QChar::DirFSI: case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    return true;
}

// A paragraph of HTML read as the document's HTML reader reads it: its text and the looks of
// its runs (bold, italic, underline).
struct HtmlParagraph {
    QString text;
    QList<QTextLayout::FormatRange> runs; // formats hold only what the tags set
};

// Character references the reader decodes to these characters (the common ones of feeds).
char16_t namedReference(QStringView name) {
    static const QHash<QString, char16_t> names{
        {QStringLiteral("amp"), u'&'},      {QStringLiteral("lt"), u'<'},       {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},     {QStringLiteral("apos"), u'\''},    {QStringLiteral("nbsp"), 0xa0},
        {QStringLiteral("ndash"), 0x2013},  {QStringLiteral("mdash"), 0x2014},  {QStringLiteral("lsquo"), 0x2018},
        {QStringLiteral("rsquo"), 0x2019},  {QStringLiteral("ldquo"), 0x201c},  {QStringLiteral("rdquo"), 0x201d},
        {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("bull"), 0x2022},   {QStringLiteral("middot"), 0xb7},
        {QStringLiteral("deg"), 0xb0},      {QStringLiteral("copy"), 0xa9},     {QStringLiteral("reg"), 0xae},
        {QStringLiteral("trade"), 0x2122},  {QStringLiteral("eacute"), 0xe9},   {QStringLiteral("frac12"), 0xbd},
    };
    return names.value(name.toString(), 0);
}

// The character a reference at `at` ('&') stands for, and its length; 0 when it is none of the
// plain ones (numbers in 0x80-0x9f, which the reader takes as Windows-1252, spaces and controls,
// unknown names).
std::pair<char16_t, int> reference(const QString& s, qsizetype at) {
    const qsizetype end = s.indexOf(QLatin1Char(';'), at + 1);
    if (end < 0 || end - at > 12) return {0, 0};
    const QStringView body = QStringView(s).mid(at + 1, end - at - 1);
    char16_t c = 0;
    if (body.startsWith(u'#')) {
        bool ok = false;
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const uint v = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || v <= 0x20 || (v >= 0x7f && v < 0xa0) || (v >= 0xd800 && v < 0xe000) || v > 0xfffd) return {0, 0};
        c = char16_t(v);
    } else {
        c = namedReference(body);
    }
    return {c, c ? int(end - at + 1) : 0};
}

// HTML whose whole content is runs of text in b, i and u, with br, in one paragraph or in
// paragraphs without margins (what platform's text subset writes), read into its paragraphs as
// the document's HTML reader reads it: white space collapsed to one space (none at a
// paragraph's start or after a break), a br a line separator, tags nested. Anything else (other
// tags or attributes, references it does not know, white space other than the plain kinds,
// empty paragraphs, text between paragraphs) gives nothing: it needs the document.
std::optional<std::vector<HtmlParagraph>> htmlParagraphs(const QString& html) {
    static const QString pOpen = QStringLiteral("<p style=\"margin-top:0;margin-bottom:0\">");
    std::vector<HtmlParagraph> out;
    const bool paragraphs = html.startsWith(pOpen);
    std::vector<char> open; // the tags open, innermost last: 'b', 'i', 'u'
    int look = 0;           // 1 bold, 2 italic, 4 underline
    bool dropSpace = true;  // at a paragraph's start, after a space or a break
    HtmlParagraph cur;
    bool inParagraph = true; // (in p mode the first paragraph's start is passed over above)
    int runLook = -1;
    const auto put = [&](QChar c) {
        if (look != runLook) {
            QTextLayout::FormatRange r;
            r.start = int(cur.text.size());
            r.length = 0;
            if (look & 1) r.format.setFontWeight(QFont::Bold);
            if (look & 2) r.format.setFontItalic(true);
            if (look & 4) r.format.setFontUnderline(true);
            cur.runs.push_back(r);
            runLook = look;
        }
        cur.text += c;
        ++cur.runs.back().length;
    };
    const qsizetype n = html.size();
    qsizetype i = paragraphs ? pOpen.size() : 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype end = html.indexOf(u'>', i);
            if (end < 0) return std::nullopt;
            const QStringView tag = QStringView(html).mid(i, end - i + 1);
            i = end + 1;
            if (!inParagraph) { // between paragraphs: only the next one's start
                if (tag != pOpen) return std::nullopt;
                inParagraph = true;
                continue;
            }
            if (tag == u"<br>" || tag == u"<br/>") {
                put(QChar::LineSeparator);
                dropSpace = true;
                continue;
            }
            if (paragraphs && tag == u"</p>") {
                if (!open.empty() || cur.text.isEmpty()) return std::nullopt;
                out.push_back(std::move(cur));
                cur = {};
                runLook = -1;
                inParagraph = false;
                dropSpace = true;
                continue;
            }
            const bool closing = tag.size() == 4 && tag[1] == u'/';
            if (tag.size() != (closing ? 4 : 3)) return std::nullopt;
            const char16_t name = tag[closing ? 2 : 1].unicode();
            const int bit = name == u'b' ? 1 : name == u'i' ? 2 : name == u'u' ? 4 : 0;
            if (!bit) return std::nullopt;
            if (closing) {
                if (open.empty() || open.back() != char(name)) return std::nullopt;
                open.pop_back();
            } else {
                open.push_back(char(name));
            }
            look = 0;
            for (char t : open) look |= t == 'b' ? 1 : t == 'i' ? 2 : 4;
            continue;
        }
        if (!inParagraph) return std::nullopt;
        ++i;
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
            if (!dropSpace) put(QLatin1Char(' '));
            dropSpace = true;
            continue;
        }
        if (c.isSpace() && c != QChar::Nbsp) return std::nullopt;
        QChar shown = c;
        if (c == u'&') {
            const auto [ref, length] = reference(html, i - 1);
            if (!length) return std::nullopt;
            shown = QChar(ref);
            i += length - 1;
        } else if (c == u'>') {
            return std::nullopt;
        }
        put(shown);
        dropSpace = false;
    }
    if (paragraphs) {
        if (inParagraph) return std::nullopt; // an unended paragraph
    } else {
        out.push_back(std::move(cur));
    }
    for (const HtmlParagraph& p : out)
        if (!linesFit(p.text, true)) return std::nullopt;
    return out;
}

// Type larger than this on the device (pixels, or QT_MAX_CACHED_GLYPH_SIZE) is filled by Qt from
// the glyphs' outlines, a whole run as one path, instead of from its glyph cache.
bool filledFromOutlines(const QTransform& m, int pixelSize) {
    static const double limit = [] {
        const int env = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return double(env ? env : 64);
    }();
    return m.type() <= QTransform::TxScale && double(pixelSize) * pixelSize * std::abs(m.determinant()) > limit * limit;
}

// A glyph's outline's control box at the origin: the outline lies inside it.
QRectF outlineBox(const QRawFont& font, quint32 glyph) { return font.pathForGlyph(glyph).controlPointRect(); }

// Draws a line of large type as QTextLine::draw does, the run's outlines filled in pieces: Qt's
// rasteriser goes over the whole path once for every band of rows its cell pool holds, and one
// run of a few large glyphs fills the pool many times over. Glyphs whose device pixels lie apart
// from every other piece's give each pixel the coverage the whole run gives it (a closed outline
// adds nothing to the rows' running cover beyond its own pixels), so the pixels are the same;
// a run whose pieces would touch is filled whole.
void drawInPieces(QPainter& p, const QTextLine& line, QPointF at) {
    const QTransform& m = p.deviceTransform();
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        const int n = int(std::min(glyphs.size(), places.size()));
        // Pieces: consecutive glyphs whose device boxes (a pixel more each way: the outline's
        // points are rounded to 1/64 pixel, a point on a pixel's edge marks that pixel) meet.
        std::vector<std::pair<int, QRect>> pieces; // first glyph, pixels
        for (int k = 0; k < n; ++k) {
            const QRectF box = outlineBox(font, glyphs[k]);
            if (box.isEmpty()) { // a space: nothing to fill, it goes with the piece it is in
                if (pieces.empty()) pieces.emplace_back(k, QRect());
                continue;
            }
            const QRect px = m.mapRect(box.translated(at + places[k])).toAlignedRect().adjusted(-1, -1, 1, 1);
            if (!pieces.empty() && (pieces.back().second.isNull() || pieces.back().second.intersects(px)))
                pieces.back().second |= px;
            else
                pieces.emplace_back(k, px);
        }
        bool apart = true;
        for (size_t i = 0; i < pieces.size() && apart; ++i)
            for (size_t j = i + 1; j < pieces.size() && apart; ++j)
                apart = !pieces[i].second.intersects(pieces[j].second);
        if (!apart || pieces.size() < 2) {
            p.drawGlyphRun(at, run);
            continue;
        }
        for (size_t i = 0; i < pieces.size(); ++i) {
            const int first = pieces[i].first;
            const int end = i + 1 < pieces.size() ? pieces[i + 1].first : n;
            QGlyphRun part;
            part.setRawFont(font);
            part.setGlyphIndexes(glyphs.mid(first, end - first));
            part.setPositions(places.mid(first, end - first));
            p.drawGlyphRun(at, part);
        }
    }
}

// The document's positions are in 1/64 pixel.
qint64 fixed(double v) { return qint64(v * 64); }
double real(qint64 v) { return double(v) / 64; }

} // namespace

// Text laid out as the document lays out its blocks: one layout a paragraph (HTML's runs as its
// formats), each line as wide as the box (a line that does not fit as wide as it is, so that it
// starts at the left), lines stacked by their whole-pixel heights plus the leading.
struct TextLayout::Lines {
    std::vector<std::unique_ptr<QTextLayout>> blocks;
    bool html = false; // runs with looks of their own: drawn only as the document draws them
    int pixelSize = 0;
    double height = 0;
    double width = 0; // the widest line's text
    QRectF ink;
};

TextLayout::TextLayout(TextSource source) : source_(std::move(source)) {}
TextLayout::~TextLayout() = default;

bool TextLayout::fromGlyphCache(const TextSource& source, const QTransform& toDevice) {
    if (source.isHtml && !htmlParagraphs(source.html)) return false; // (its sizes are its own)
    return toDevice.type() <= QTransform::TxScale && !filledFromOutlines(toDevice, fontOf(source.format).pixelSize());
}

double TextLayout::height() const {
    if (const Lines* l = lines()) return l->height;
    const QTextDocument& d = document();
    return d.isEmpty() ? 0 : d.size().height();
}

double TextLayout::width() const {
    if (const Lines* l = lines()) return l->width;
    const QTextDocument& d = document();
    return d.isEmpty() ? 0 : d.idealWidth();
}

const TextLayout::Lines* TextLayout::lines() const {
    if (linesTried_) return lines_.get();
    linesTried_ = true;
    if (!(source_.width > 0)) return nullptr;
    std::vector<HtmlParagraph> paragraphs;
    if (source_.isHtml) {
        auto read = htmlParagraphs(source_.html);
        if (!read) return nullptr;
        paragraphs = std::move(*read);
        // (The runs set no colour: they are drawn in the pen's, the field's.)
        if (paragraphs.size() == 1 && paragraphs[0].text.isEmpty()) paragraphs.clear(); // an empty document
    } else {
        if (source_.plain.isEmpty()) return nullptr;
        const QString text = normalizedBreaks(source_.plain);
        if (!linesFit(text)) return nullptr;
        for (const QStringView paragraph : QStringView(text).split(u'\n')) paragraphs.push_back({paragraph.toString(), {}});
    }

    auto lines = std::make_unique<Lines>();
    lines->html = source_.isHtml;
    const TextFormat& format = source_.format;
    const QFont font = fontOf(format);
    lines->pixelSize = font.pixelSize();
    QTextOption base;
    // Left to right, as the document gives a paragraph with no right-to-left letter; its
    // alignment made absolute as the document makes it.
    Qt::Alignment align = format.align;
    if (!(align & Qt::AlignHorizontal_Mask)) align |= Qt::AlignLeft;
    if (align & (Qt::AlignLeft | Qt::AlignRight)) align |= Qt::AlignAbsolute;
    base.setAlignment(align);
    base.setTextDirection(Qt::LeftToRight);
    base.setWrapMode(source_.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    const qint64 width = fixed(source_.width), leading = fixed(format.leading);
    qint64 y = 0, widest = 0;
    QRectF ink;
    for (HtmlParagraph& paragraph : paragraphs) {
        auto tl = std::make_unique<QTextLayout>(paragraph.text, font);
        if (!paragraph.runs.isEmpty()) tl->setFormats(paragraph.runs);
        tl->setCacheEnabled(true); // drawn soon: keep the shaped glyphs
        QTextOption option = base;
        tl->setTextOption(option);
        tl->setPosition(QPointF(0, real(y)));
        const qint64 top = y;
        tl->beginLayout();
        for (QTextLine line = tl->createLine(); line.isValid(); line = tl->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(real(width));
            if (fixed(line.naturalTextWidth()) > width) {
                // Too wide even broken anywhere: the document makes the line as wide as its
                // text and goes on breaking at words.
                if (source_.wordWrap) {
                    option.setWrapMode(QTextOption::WrapAnywhere);
                    tl->setTextOption(option);
                }
                line.setLineWidth(std::max(line.naturalTextWidth(), real(width)));
                if (source_.wordWrap) {
                    option.setWrapMode(QTextOption::WordWrap);
                    tl->setTextOption(option);
                }
            }
            line.setPosition(QPointF(0, real(y - top)));
            y += fixed(std::ceil(line.ascent() + line.descent() + line.leading())) + leading;
            widest = std::max(widest, fixed(line.x() + line.naturalTextWidth()));
        }
        tl->endLayout();
        for (int i = 0; i < tl->lineCount(); ++i)
            ink |= tl->lineAt(i).naturalTextRect().translated(tl->position());
        lines->blocks.push_back(std::move(tl));
    }
    lines->height = real(y);
    lines->width = real(widest);
    // Glyphs reach beyond their line's box: italics lean out, accents rise above the ascent.
    const double room = font.pixelSize();
    lines->ink = ink.adjusted(-room, -room, room, room);
    lines_ = std::move(lines);
    return lines_.get();
}

void TextLayout::draw(QPainter& p, const QRectF& clip) const {
    p.setClipRect(clip, Qt::IntersectClip);
    const QColor color = QColor::fromRgb(QRgb(source_.format.color | 0xff000000u));
    if (const Lines* l = lines()) {
        p.setPen(color);
        const bool large = filledFromOutlines(p.deviceTransform(), l->pixelSize);
        for (const auto& tl : l->blocks) {
            // A paragraph wholly above or below the clip is not drawn, as in the document.
            const QRectF r = tl->boundingRect().translated(tl->position());
            if (r.bottom() < clip.y() || r.top() > clip.bottom()) continue;
            if (!large || l->html) {
                tl->draw(&p, QPointF(0, 0), {}, clip);
                continue;
            }
            // The lines QTextLayout::draw draws, chosen as it chooses them (in 1/64 pixel, the
            // clip's place cut towards zero; the last line above the clip is drawn too).
            const QPointF at = tl->position();
            const auto cut = [](double v) { return qint64(int(v * 64.0)); };
            qint64 top = INT_MIN / 256, bottom = INT_MAX / 256;
            if (clip.isValid()) {
                top = cut(clip.y() - at.y());
                bottom = top + cut(clip.height());
            }
            int first = 0, end = tl->lineCount();
            for (int i = 0; i < tl->lineCount(); ++i) {
                const QTextLine line = tl->lineAt(i);
                const qint64 y = cut(line.y());
                if (y > bottom) {
                    end = i;
                    break;
                }
                if (y + cut(line.ascent()) + cut(line.descent()) + std::max<qint64>(0, cut(line.leading())) < top)
                    first = i;
            }
            for (int i = first; i < end; ++i) drawInPieces(p, tl->lineAt(i), at);
        }
        return;
    }
    QAbstractTextDocumentLayout::PaintContext pc;
    pc.palette.setColor(QPalette::Text, color);
    pc.clip = clip;
    document().documentLayout()->draw(&p, pc);
}

QRectF TextLayout::inkBounds() const {
    const Lines* l = lines();
    return l && !l->html ? l->ink : QRectF();
}

bool TextLayout::showsNothing() const {
    if (const Lines* l = lines()) return l->blocks.empty();
    return document().isEmpty();
}

const QTextDocument& TextLayout::document() const {
    if (document_) return *document_;
    const TextFormat& format = source_.format;
    auto doc = std::make_unique<ContainedDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDocumentMargin(0);
    doc->setDefaultFont(fontOf(format));
    QTextOption option;
    option.setAlignment(format.align);
    option.setWrapMode(source_.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
    const QColor color{QRgb(format.color)};
    if (source_.isHtml) {
        // Links look like the text around them unless the HTML says otherwise. (Only the HTML
        // reader uses a style sheet; plain text skips the cost of parsing one.)
        doc->setDefaultStyleSheet(QStringLiteral("a { text-decoration: none; color: %1; }").arg(color.name()));
        doc->setHtml(source_.html);
    } else {
        doc->setPlainText(normalizedBreaks(source_.plain));
    }

    // Runs that set no colour of their own take the field's; leading goes on every block.
    // Plain text has no runs of its own: it is drawn in the field's colour, which the drawing
    // gives as the text colour, so it needs neither pass (each costs a layout).
    QTextCursor cursor(doc.get());
    const bool plainWithoutLeading = !source_.isHtml && format.leading == 0;
    for (QTextBlock b = plainWithoutLeading ? QTextBlock() : doc->begin(); b.isValid(); b = b.next()) {
        if (format.leading != 0) {
            QTextBlockFormat bf = b.blockFormat();
            bf.setLineHeight(format.leading, QTextBlockFormat::LineDistanceHeight);
            cursor.setPosition(b.position());
            cursor.setBlockFormat(bf);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment f = it.fragment();
            if (!f.isValid()) continue;
            QTextCharFormat cf = f.charFormat();
            if (cf.hasProperty(QTextFormat::ForegroundBrush)) continue;
            QTextCharFormat set;
            set.setForeground(color);
            cursor.setPosition(f.position());
            cursor.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(set);
        }
    }
    doc->setTextWidth(source_.width);
    // Each paragraph keeps its shaped glyphs after the layout: drawing the field soon after
    // would otherwise shape every line again.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) b.layout()->setCacheEnabled(true);
    (void)doc->size(); // lays it all out now: the lines are there for whoever reads them
    document_ = std::move(doc);
    return *document_;
}

TextField::TextField() : DisplayObject(Type::Text) {}

QString TextField::text() const {
    if (!source_.isHtml) return source_.plain;
    // The document's plain text, with paragraph separators as line breaks.
    QString t = layout().toPlainText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t;
}

void TextField::setText(const QString& plain) {
    if (!source_.isHtml && source_.plain == plain) return;
    source_.plain = plain;
    source_.html.clear();
    source_.isHtml = false;
    changed();
}

void TextField::setHtmlText(const QString& html) {
    if (source_.isHtml && source_.html == html) return;
    source_.html = html;
    source_.plain.clear();
    source_.isHtml = true;
    changed();
}

void TextField::setTextColor(quint32 rgb) {
    rgb &= 0xffffff;
    if (source_.format.color == rgb) return;
    source_.format.color = rgb;
    changed();
}

void TextField::setFormat(const TextFormat& f) {
    if (source_.format == f) return;
    source_.format = f;
    source_.format.color &= 0xffffff;
    changed();
}

void TextField::setBox(double w, double h) {
    if (source_.width == w && h_ == h) return;
    source_.width = w;
    h_ = h;
    changed();
}

void TextField::setWordWrap(bool w) {
    if (source_.wordWrap == w) return;
    source_.wordWrap = w;
    changed();
}

void TextField::setMultiline(bool m) {
    if (multiline_ == m) return;
    multiline_ = m;
    changed();
}

void TextField::setAutoSize(bool a) {
    if (autoSize_ == a) return;
    autoSize_ = a;
    changed();
}

const TextLayout& TextField::laidOut() const {
    if (!laid_) laid_ = std::make_unique<TextLayout>(source_);
    return *laid_;
}

double TextField::textHeight() const { return laidOut().height(); }

double TextField::textWidth() const { return laidOut().width(); }

void TextField::draw(QPainter& p, const QRectF& clip) const { laidOut().draw(p, clip); }

QRectF TextField::inkBounds() const { return laidOut().inkBounds(); }

bool TextField::laidOutLineByLine() const { return laidOut().lineByLine(); }

bool TextField::showsNothing() const { return laidOut().showsNothing(); }

QRectF TextField::ownBounds() const { return {0, 0, source_.width, autoSize_ ? textHeight() : h_}; }

bool TextField::hitTestLocal(QPointF p) const { return ownBounds().contains(p); }

const QTextDocument& TextField::layout() const { return laidOut().document(); }

void TextField::changed() {
    ++revision_;
    laid_.reset();
    markChanged();
}

} // namespace stage
