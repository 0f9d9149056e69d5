#pragma once
// A text field: plain text or a simple HTML subset, in a box, with measured height.

#include "stage/DisplayObject.h"

#include <QFont>

#include <memory>

class QPainter;
class QTextDocument;

namespace stage {

struct TextFormat {
    QString font = QStringLiteral("Roboto");
    double size = 24;          // in stage units (pixels at scale 1)
    bool bold = false;
    bool italic = false;
    quint32 color = 0x000000;
    Qt::Alignment align = Qt::AlignLeft;
    double leading = 0;        // extra space between lines
    bool operator==(const TextFormat&) const = default;
};

// What decides how a text is laid out and drawn: the text, its look and its box's width.
struct TextSource {
    QString plain;
    QString html;
    bool isHtml = false;
    TextFormat format;
    double width = 100;
    bool wordWrap = false;
};

// A text laid out, made when first asked for and kept. Qt's font engines belong to the thread
// that uses them: a thread that lays out and draws a text builds a layout of its own from a copy
// of the source, which gives the same lines and pixels.
class TextLayout {
public:
    explicit TextLayout(TextSource source);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    const TextSource& source() const { return source_; }
    // Whether the text's glyphs are drawn from Qt's glyph cache under this transform (scaled at
    // most, the type small enough on the device, all of one size): their pixels are the glyph
    // cache's whichever thread draws them. Type filled from its outlines is not (its pixels can
    // depend on what the thread's font engines drew before), nor HTML that may set sizes.
    static bool fromGlyphCache(const TextSource& source, const QTransform& toDevice);
    // The laid-out text's height and its widest line's width.
    double height() const;
    double width() const;
    // The document (see TextField::layout()).
    const QTextDocument& document() const;
    // As TextField's of the same names.
    void draw(QPainter& p, const QRectF& clip) const;
    QRectF inkBounds() const;
    bool lineByLine() const { return lines() != nullptr; }
    bool showsNothing() const;

private:
    struct Lines;
    const Lines* lines() const; // null when the text needs the document
    const TextSource source_;
    mutable std::unique_ptr<QTextDocument> document_;
    mutable std::unique_ptr<const Lines> lines_;
    mutable bool linesTried_ = false;
};

class TextField : public DisplayObject {
public:
    TextField();

    QString text() const;                  // the plain text shown (HTML reduced to its text)
    void setText(const QString& plain);    // shown as it stands: "<" is a "<"; \r breaks lines
    const QString& htmlText() const { return source_.html; }
    void setHtmlText(const QString& html); // simple HTML: b, i, u, a, br, p, font color/size
    bool isHtml() const { return source_.isHtml; }

    quint32 textColor() const { return source_.format.color; }
    void setTextColor(quint32 rgb);
    const TextFormat& format() const { return source_.format; }
    void setFormat(const TextFormat& f);

    // The box: text is laid out in width x height; with word wrap it wraps at the width.
    double boxWidth() const { return source_.width; }
    double boxHeight() const { return h_; }
    void setBox(double w, double h);
    bool wordWrap() const { return source_.wordWrap; }
    void setWordWrap(bool w);
    bool multiline() const { return multiline_; }
    void setMultiline(bool m);
    // With auto size the box height follows the text height.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a);

    // Height of the laid-out text, in stage units.
    double textHeight() const;
    double textWidth() const;

    // Whether wheel turns over the field scroll it (the field then takes that input).
    bool mouseWheelEnabled() const { return wheel_; }
    void setMouseWheelEnabled(bool w) { wheel_ = w; }

    // The box (with auto size, as high as the text).
    QRectF ownBounds() const override;
    bool hitTestLocal(QPointF local) const override;

    // The laid-out text (kept until the field changes), shared by measuring and drawing. It is
    // complete: default font (family, size in pixels, bold, italic), colour on every run that
    // sets none of its own, alignment, leading, document margin 0, text width = the box width
    // (lines wrap there only with word wrap). Draw it at the field's origin. Pictures named in
    // HTML are never loaded (they take no room unless the HTML gives them a size).
    // multiline is kept for the parts that read it; it does not change the layout.
    const QTextDocument& layout() const;

    // Draws the laid-out text at the field's origin in its colour, clipped to clip (field units):
    // the pixels of drawing layout() with its document layout. Text that reads left to right,
    // plain or simple HTML, is laid out line by line without a document (a fraction of the
    // cost), to the same lines, places, heights and pixels.
    void draw(QPainter& p, const QRectF& clip) const;
    // A rectangle in field units outside which draw() puts no pixel (the lines' rectangles with
    // room for glyphs that reach beyond them), or an empty rectangle when that is not known
    // (HTML keeps its whole box).
    QRectF inkBounds() const;
    // Whether the text is laid out line by line without a document: plain text that reads left
    // to right, and HTML whose whole content is runs of text in bold, italic and underline with
    // breaks, in one paragraph or in paragraphs without margins.
    bool laidOutLineByLine() const;
    // Whether there is nothing to draw: no text, or HTML that holds none.
    bool showsNothing() const;

    // All that decides the layout and pixels (for a layout of one's own on another thread).
    const TextSource& source() const { return source_; }
    // The field's own layout, made on first use (on the thread that owns the field).
    const TextLayout& laidOut() const;

    // Layout cache key for renderers: changes whenever what is drawn changes.
    quint64 revision() const { return revision_; }

private:
    void changed();
    TextSource source_;
    double h_ = 30;
    bool multiline_ = false, autoSize_ = false, wheel_ = false;
    quint64 revision_ = 0;
    mutable std::unique_ptr<TextLayout> laid_;
};

} // namespace stage
