#include "platform/Xml.h"

#include <algorithm>

namespace platform {

namespace {

bool matches(const QDomNode& n, const QString& name) {
    return n.isElement() && (name.isEmpty() || n.nodeName() == name);
}

bool matchesNS(const QDomNode& n, const QString& uri, const QString& localName) {
    return n.isElement() && n.namespaceURI() == uri && n.localName() == localName;
}

template <typename Pred>
QList<XmlNode> collect(const QDomNode& parent, Pred pred) {
    QList<XmlNode> out;
    for (QDomNode c = parent.firstChild(); !c.isNull(); c = c.nextSibling())
        if (pred(c))
            out.append(XmlNode(c));
    return out;
}

template <typename Pred>
XmlNode first(const QDomNode& parent, Pred pred) {
    for (QDomNode c = parent.firstChild(); !c.isNull(); c = c.nextSibling())
        if (pred(c))
            return XmlNode(c);
    return {};
}

QDomAttr findAttribute(const QDomNode& node, const QString& name) {
    if (!node.isElement())
        return {};
    const QDomNamedNodeMap attrs = node.attributes();
    for (int i = 0; i < attrs.count(); ++i) {
        QDomAttr a = attrs.item(i).toAttr();
        if (a.name() == name || a.nodeName() == name)
            return a;
    }
    return {};
}

// Drops comments, processing instructions and text made only of white space, at every depth.
void prune(QDomNode parent) {
    QDomNode c = parent.firstChild();
    while (!c.isNull()) {
        QDomNode next = c.nextSibling();
        const bool drop = c.isComment() || c.isProcessingInstruction()
                          || (c.nodeType() == QDomNode::TextNode && c.nodeValue().trimmed().isEmpty());
        if (drop)
            parent.removeChild(c);
        else if (c.isElement())
            prune(c);
        c = next;
    }
}

// The pass runs over every document before its parse, at each '<' asking for up to five
// markup openings: compared here in line, character by character, it costs a small part of
// the parse (a library call for each comparison cost as much as a tenth of it).
template <qsizetype N>
bool startsWith(QStringView text, qsizetype at, const char16_t (&prefix)[N]) {
    constexpr qsizetype n = N - 1; // the literal's terminating zero
    if (at < 0 || text.size() - at < n)
        return false;
    const char16_t* s = text.utf16() + at;
    for (qsizetype k = 0; k < n; ++k)
        if (s[k] != prefix[k])
            return false;
    return true;
}

// The first `c` at or after `from`, or -1. Most spans between markup are short, so their first
// characters are looked at in line, where a library search's call would cost more than the
// look; a longer span (a feed's story) is left to it.
qsizetype find(QStringView text, qsizetype from, char16_t c) {
    const char16_t* const s = text.utf16();
    const qsizetype n = text.size();
    from = std::max<qsizetype>(from, 0);
    const qsizetype near = std::min(n, from + 32);
    for (qsizetype k = from; k < near; ++k)
        if (s[k] == c)
            return k;
    return near < n ? text.indexOf(QChar(c), near) : -1;
}

// The end of a quoted literal or of a markup span; -1 when the text ends first.
qsizetype after(QStringView text, qsizetype from, QStringView end) {
    if (from > text.size())
        return -1;
    const qsizetype at = end.size() == 1 ? find(text, from, end.front().unicode()) : text.indexOf(end, from);
    return at < 0 ? -1 : at + end.size();
}

// From the "<!DOCTYPE" at `at` to just past its closing ">", or -1 when the internal subset
// declares an entity (or the text ends). Quoted literals, comments and processing instructions
// inside the subset are skipped whole, so their brackets and quotes do not count.
qsizetype skipDoctype(QStringView text, qsizetype at) {
    qsizetype i = at + 9;
    bool inSubset = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            i = after(text, i + 1, QStringView(&c, 1));
        } else if (inSubset && startsWith(text, i, u"<!--")) {
            i = after(text, i + 4, u"-->");
        } else if (inSubset && startsWith(text, i, u"<?")) {
            i = after(text, i + 2, u"?>");
        } else if (inSubset && startsWith(text, i, u"<!ENTITY")) {
            return -1;
        } else {
            if (c == u'[')
                inSubset = true;
            else if (c == u']')
                inSubset = false;
            else if (c == u'>' && !inSubset)
                return i + 1;
            ++i;
        }
        if (i < 0)
            return -1;
    }
    return -1;
}

} // namespace

bool withinXmlLimits(QStringView text) {
    int depth = 0;
    qsizetype i = 0;
    while ((i = find(text, i, u'<')) >= 0) {
        if (startsWith(text, i, u"<!--")) {
            i = after(text, i + 4, u"-->");
        } else if (startsWith(text, i, u"<![CDATA[")) {
            i = after(text, i + 9, u"]]>");
        } else if (startsWith(text, i, u"<?")) {
            i = after(text, i + 2, u"?>");
        } else if (startsWith(text, i, u"<!DOCTYPE")) {
            i = skipDoctype(text, i);
            if (i < 0)
                return false;
        } else if (startsWith(text, i, u"</")) {
            --depth;
            i = after(text, i + 2, u">");
        } else {
            // A start tag: its attribute values may hold ">" and "/", so they are skipped whole.
            const char16_t* const s = text.utf16();
            const qsizetype n = text.size();
            qsizetype j = i + 1;
            char16_t last = 0;
            while (j < n && s[j] != u'>') {
                const char16_t c = s[j];
                if (c == u'"' || c == u'\'') {
                    j = find(text, j + 1, c);
                    if (j < 0)
                        return true; // not well-formed: the parse refuses it
                }
                last = s[j];
                ++j;
            }
            if (j >= n)
                return true;
            if (depth + 1 > kMaxXmlDepth)
                return false;
            if (last != u'/')
                ++depth;
            i = j + 1;
        }
        if (i < 0)
            return true;
    }
    return true;
}

QString XmlNode::name() const { return node_.isElement() ? node_.nodeName() : QString(); }
QString XmlNode::localName() const { return node_.isElement() ? node_.localName() : QString(); }
QString XmlNode::namespaceUri() const { return node_.isElement() ? node_.namespaceURI() : QString(); }
QString XmlNode::value() const { return node_.isText() ? node_.nodeValue() : QString(); }
QString XmlNode::text() const {
    if (node_.isText())
        return node_.nodeValue();
    return node_.isElement() ? node_.toElement().text() : QString();
}

bool XmlNode::hasAttribute(const QString& name) const { return !findAttribute(node_, name).isNull(); }
QString XmlNode::attribute(const QString& name) const {
    const QDomAttr a = findAttribute(node_, name);
    return a.isNull() ? QString() : a.value();
}
QString XmlNode::attributeNS(const QString& uri, const QString& localName) const {
    return node_.isElement() ? node_.toElement().attributeNS(uri, localName) : QString();
}

QList<XmlNode> XmlNode::childNodes() const {
    return collect(node_, [](const QDomNode&) { return true; });
}
XmlNode XmlNode::child(const QString& name) const {
    if (name.isEmpty())
        return {};
    return first(node_, [&](const QDomNode& c) { return matches(c, name); });
}
QList<XmlNode> XmlNode::children(const QString& name) const {
    return collect(node_, [&](const QDomNode& c) { return matches(c, name); });
}
XmlNode XmlNode::childNS(const QString& uri, const QString& localName) const {
    return first(node_, [&](const QDomNode& c) { return matchesNS(c, uri, localName); });
}
QList<XmlNode> XmlNode::childrenNS(const QString& uri, const QString& localName) const {
    return collect(node_, [&](const QDomNode& c) { return matchesNS(c, uri, localName); });
}

std::optional<XmlDocument> XmlDocument::parse(const QString& text) {
    QDomDocument doc;
    if (text.isEmpty() || !withinXmlLimits(text) || !doc.setContent(text, true) || doc.documentElement().isNull())
        return std::nullopt;
    return XmlDocument(std::move(doc));
}

std::optional<XmlDocument> XmlDocument::parseNodeTree(const QString& text) {
    auto parsed = parse(text);
    if (parsed)
        prune(parsed->doc_);
    return parsed;
}

} // namespace platform
