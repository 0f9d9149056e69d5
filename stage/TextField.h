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

class TextField : public DisplayObject {
public:
    TextField();

    QString text() const;                  // the plain text shown (HTML reduced to its text)
    void setText(const QString& plain);    // shown as it stands: "<" is a "<"; \r breaks lines
    const QString& htmlText() const { return html_; }
    void setHtmlText(const QString& html); // simple HTML: b, i, u, a, br, p, font color/size
    bool isHtml() const { return isHtml_; }

    quint32 textColor() const { return format_.color; }
    void setTextColor(quint32 rgb);
    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& f);

    // The box: text is laid out in width x height; with word wrap it wraps at the width.
    double boxWidth() const { return w_; }
    double boxHeight() const { return h_; }
    void setBox(double w, double h);
    bool wordWrap() const { return wordWrap_; }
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

    // Layout cache key for renderers: changes whenever what is drawn changes.
    quint64 revision() const { return revision_; }

private:
    struct Lines;
    const Lines* lines() const; // null when the text needs the document
    void changed();
    QString plain_;
    QString html_;
    bool isHtml_ = false;
    TextFormat format_;
    double w_ = 100, h_ = 30;
    bool wordWrap_ = false, multiline_ = false, autoSize_ = false, wheel_ = false;
    quint64 revision_ = 0;
    mutable std::shared_ptr<QTextDocument> layout_;
    mutable std::shared_ptr<const Lines> lines_;
    mutable bool linesTried_ = false;
};

} // namespace stage
