#include "platform/Xml.h"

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

} // namespace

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
    if (text.isEmpty() || !doc.setContent(text, true) || doc.documentElement().isNull())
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
