#include "stage/TextField.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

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

} // namespace

TextField::TextField() : DisplayObject(Type::Text) {}

QString TextField::text() const {
    if (!isHtml_) return plain_;
    // The document's plain text, with paragraph separators as line breaks.
    QString t = layout().toPlainText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t;
}

void TextField::setText(const QString& plain) {
    if (!isHtml_ && plain_ == plain) return;
    plain_ = plain;
    html_.clear();
    isHtml_ = false;
    changed();
}

void TextField::setHtmlText(const QString& html) {
    if (isHtml_ && html_ == html) return;
    html_ = html;
    plain_.clear();
    isHtml_ = true;
    changed();
}

void TextField::setTextColor(quint32 rgb) {
    rgb &= 0xffffff;
    if (format_.color == rgb) return;
    format_.color = rgb;
    changed();
}

void TextField::setFormat(const TextFormat& f) {
    if (format_ == f) return;
    format_ = f;
    format_.color &= 0xffffff;
    changed();
}

void TextField::setBox(double w, double h) {
    if (w_ == w && h_ == h) return;
    w_ = w;
    h_ = h;
    changed();
}

void TextField::setWordWrap(bool w) {
    if (wordWrap_ == w) return;
    wordWrap_ = w;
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

double TextField::textHeight() const {
    const QTextDocument& d = layout();
    return d.isEmpty() ? 0 : d.size().height();
}

double TextField::textWidth() const {
    const QTextDocument& d = layout();
    return d.isEmpty() ? 0 : d.idealWidth();
}

QRectF TextField::ownBounds() const { return {0, 0, w_, autoSize_ ? textHeight() : h_}; }

bool TextField::hitTestLocal(QPointF p) const { return ownBounds().contains(p); }

const QTextDocument& TextField::layout() const {
    if (layout_) return *layout_;
    auto doc = std::make_shared<ContainedDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDocumentMargin(0);
    QFont font(format_.font);
    font.setPixelSize(std::max(1, int(std::lround(format_.size))));
    font.setBold(format_.bold);
    font.setItalic(format_.italic);
    doc->setDefaultFont(font);
    QTextOption option;
    option.setAlignment(format_.align);
    option.setWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
    const QColor color{QRgb(format_.color)};
    if (isHtml_) {
        // Links look like the text around them unless the HTML says otherwise. (Only the HTML
        // reader uses a style sheet; plain text skips the cost of parsing one.)
        doc->setDefaultStyleSheet(QStringLiteral("a { text-decoration: none; color: %1; }").arg(color.name()));
        doc->setHtml(html_);
    } else {
        doc->setPlainText(normalizedBreaks(plain_));
    }

    // Runs that set no colour of their own take the field's; leading goes on every block.
    // Plain text has no runs of its own: it is drawn in the field's colour, which the drawing
    // gives as the text colour, so it needs neither pass (each costs a layout).
    QTextCursor cursor(doc.get());
    const bool plainWithoutLeading = !isHtml_ && format_.leading == 0;
    for (QTextBlock b = plainWithoutLeading ? QTextBlock() : doc->begin(); b.isValid(); b = b.next()) {
        if (format_.leading != 0) {
            QTextBlockFormat bf = b.blockFormat();
            bf.setLineHeight(format_.leading, QTextBlockFormat::LineDistanceHeight);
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
    doc->setTextWidth(w_);
    (void)doc->size(); // lays it all out now: the lines are there for whoever reads them
    layout_ = std::move(doc);
    return *layout_;
}

void TextField::changed() {
    ++revision_;
    layout_.reset();
    markChanged();
}

} // namespace stage
