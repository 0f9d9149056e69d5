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

bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isAsciiHexDigit(QChar c) { return isAsciiDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'); }
bool isAsciiAlnum(QChar c) { return isAsciiLetter(c) || isAsciiDigit(c); }

// The end of a run of `in` from `at`, at most `most` long.
template <typename In>
qsizetype runEnd(const QString& s, qsizetype at, qsizetype most, In in) {
    qsizetype i = at;
    while (i < s.size() && i - at < most && in(s[i]))
        ++i;
    return i;
}

// A character reference as it stands: named (a letter, then 1 to 31 letters or digits),
// decimal (1 to 7 digits) or hexadecimal (1 to 6 digits), ended by ';'. Scanned by hand: the
// rows of a feed are full of them, and each run of a class ends where ';' is looked for.
int referenceLength(const QString& s, qsizetype at) {
    const qsizetype n = s.size();
    qsizetype i = at + 1, end = -1;
    if (i < n && s[i] == u'#') {
        ++i;
        if (i < n && (s[i] == u'x' || s[i] == u'X')) {
            end = runEnd(s, i + 1, 6, isAsciiHexDigit);
            if (end == i + 1)
                end = -1;
        } else {
            end = runEnd(s, i, 7, isAsciiDigit);
            if (end == i)
                end = -1;
        }
    } else if (i < n && isAsciiLetter(s[i])) {
        end = runEnd(s, i + 1, 31, isAsciiAlnum);
        if (end == i + 1)
            end = -1;
    }
    if (end < 0 || end >= n || s[end] != u';')
        return 0;
    return int(end + 1 - at);
}

// The white space a tag may hold between '<' (or '</') and its name.
bool isTagSpace(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// A tag's name at `at` ('<'): whether it closes, and the name (letters and digits, a letter
// first, after any white space); an empty name when none stands there.
struct TagName {
    bool closing = false;
    QStringView name;
};
TagName tagNameAt(const QString& s, qsizetype at) {
    TagName t;
    qsizetype i = at + 1;
    if (i < s.size() && s[i] == u'/') {
        t.closing = true;
        ++i;
    }
    while (i < s.size() && isTagSpace(s[i]))
        ++i;
    if (i >= s.size() || !isAsciiLetter(s[i]))
        return {};
    const qsizetype end = runEnd(s, i + 1, s.size(), isAsciiAlnum);
    t.name = QStringView(s).mid(i, end - i);
    return t;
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
            else {
                // A run of plain characters goes over whole.
                qsizetype end = i + 1;
                while (end < n && html[end] != u'&' && html[end] != u'<' && html[end] != u'>' && html[end] != QChar::Null)
                    ++end;
                out += QStringView(html).mid(i, end - i);
                i = end;
                continue;
            }
            ++i;
            continue;
        }
        // Comments, declarations and processing instructions hold nothing to show.
        if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const qsizetype end = tagEnd(html, i);
        const TagName m = tagNameAt(html, i);
        const bool named = !m.name.isEmpty();
        const QChar next = i + 1 < n ? html[i + 1] : QChar();
        if (end < 0 || (!named && next != u'!' && next != u'?')) {
            // A '<' that opens no tag is a character of the text.
            out += QStringLiteral("&lt;");
            ++i;
            continue;
        }
        i = end;
        if (!named)
            continue; // <!DOCTYPE …>, <?…?>
        const bool closing = m.closing;
        const QString tag = m.name.toString().toLower();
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
