#include "platform/Html.h"

#include <QRegularExpression>

namespace platform {

namespace {

enum class Keep { Bold, Italic, Underline, Break, Block, Drop, DropAll };

Keep kind(const QString& tag) {
    static const QStringList bold{QStringLiteral("b"), QStringLiteral("strong")};
    static const QStringList italic{QStringLiteral("i"), QStringLiteral("em"), QStringLiteral("cite")};
    static const QStringList blocks{QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("h1"),
                                    QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"),
                                    QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("li"),
                                    QStringLiteral("blockquote"), QStringLiteral("tr"), QStringLiteral("dt"),
                                    QStringLiteral("dd"), QStringLiteral("pre")};
    // Elements whose content is no text to read, dropped whole.
    static const QStringList hidden{QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("head"),
                                    QStringLiteral("title"), QStringLiteral("object"), QStringLiteral("embed"),
                                    QStringLiteral("iframe"), QStringLiteral("frameset"), QStringLiteral("svg"),
                                    QStringLiteral("math"), QStringLiteral("template"), QStringLiteral("noscript"),
                                    QStringLiteral("select"), QStringLiteral("textarea"), QStringLiteral("audio"),
                                    QStringLiteral("video"), QStringLiteral("canvas"), QStringLiteral("applet")};
    if (bold.contains(tag)) return Keep::Bold;
    if (italic.contains(tag)) return Keep::Italic;
    if (tag == QLatin1String("u")) return Keep::Underline;
    if (tag == QLatin1String("br")) return Keep::Break;
    if (blocks.contains(tag)) return Keep::Block;
    if (hidden.contains(tag)) return Keep::DropAll;
    return Keep::Drop;
}

// A character reference as it stands: named, decimal or hexadecimal, ended by ';'.
int referenceLength(const QString& s, qsizetype at) {
    static const QRegularExpression ref(
        QStringLiteral("\\G&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    const auto m = ref.match(s, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() ? int(m.capturedLength()) : 0;
}

// The end of a tag that begins at `at` ('<'): the index after its '>', quotes respected; -1 when
// the text ends first.
qsizetype tagEnd(const QString& s, qsizetype at) {
    QChar quote;
    for (qsizetype i = at + 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return -1;
}

} // namespace

QString textSubsetHtml(const QString& html) {
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const QChar c = html[i];
        if (c == QLatin1Char('&')) {
            const int len = referenceLength(html, i);
            out += len ? html.mid(i, len) : QStringLiteral("&amp;");
            i += len ? len : 1;
            continue;
        }
        if (c != QLatin1Char('<')) {
            if (c == QLatin1Char('>')) out += QStringLiteral("&gt;");
            else if (c == QChar::Null) out += QLatin1Char(' ');
            else out += c;
            ++i;
            continue;
        }
        // Comments, declarations and processing instructions hold nothing to show.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const qsizetype end = tagEnd(html, i);
        static const QRegularExpression tagName(QStringLiteral("\\G<(/?)\\s*([A-Za-z][A-Za-z0-9]*)"));
        const auto m = tagName.match(html, i, QRegularExpression::NormalMatch,
                                     QRegularExpression::AnchorAtOffsetMatchOption);
        if (end < 0 || (!m.hasMatch() && html.mid(i + 1, 1) != QLatin1String("!") && html.mid(i + 1, 1) != QLatin1String("?"))) {
            // A '<' that opens no tag is a character of the text.
            out += QStringLiteral("&lt;");
            ++i;
            continue;
        }
        i = end;
        if (!m.hasMatch())
            continue; // <!DOCTYPE …>, <?…?>
        const bool closing = !m.captured(1).isEmpty();
        const QString tag = m.captured(2).toLower();
        switch (kind(tag)) {
        case Keep::Bold: out += closing ? QStringLiteral("</b>") : QStringLiteral("<b>"); break;
        case Keep::Italic: out += closing ? QStringLiteral("</i>") : QStringLiteral("<i>"); break;
        case Keep::Underline: out += closing ? QStringLiteral("</u>") : QStringLiteral("<u>"); break;
        case Keep::Break: out += QStringLiteral("<br>"); break;
        case Keep::Block:
            // Paragraphs without the reader's margins, so that a short field keeps its lines.
            out += closing ? QStringLiteral("</p>") : QStringLiteral("<p style=\"margin-top:0;margin-bottom:0\">");
            break;
        case Keep::Drop: break;
        case Keep::DropAll: {
            if (closing || html.mid(end - 2, 2) == QLatin1String("/>"))
                break;
            // Everything up to the matching end tag goes (the rest of the text when none comes).
            static const QRegularExpression anyEnd(QStringLiteral("</\\s*([A-Za-z][A-Za-z0-9]*)\\s*>"));
            qsizetype from = i;
            i = n;
            for (auto it = anyEnd.globalMatch(html, from); it.hasNext();) {
                const auto e = it.next();
                if (e.captured(1).toLower() == tag) {
                    i = e.capturedEnd();
                    break;
                }
            }
            break;
        }
        }
    }
    return out;
}

} // namespace platform
