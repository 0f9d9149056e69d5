#pragma once
// XML reading over QDomDocument with namespace processing. A text that is not well-formed gives
// no document. Two forms:
//  - parse(): the document as read (white-space-only text is never kept; comments and
//    processing instructions stay as nodes);
//  - parseNodeTree(): the node-tree form, in which comments, processing instructions (the XML
//    declaration among them) and white-space-only text are dropped, so the document's first
//    child is its root element and an element's children are counted without them.
// Navigation is by child element name (the qualified name as written, a prefix included), by
// namespace URI and local name, by attribute and by text. The rules for values (numbers,
// colours, element chains) belong to the parts that read the documents, not here.
//
// Every document read is downloaded or stored from a download, so both forms first make one cheap
// pass over the text and refuse, as not well-formed, what no club file or feed needs and what
// would freeze the app or exhaust its memory: elements nested deeper than kMaxXmlDepth (a tree
// builder's cost grows with the square of the depth), and any entity declared in the document
// itself (a small file can expand a declared entity to gigabytes).

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace platform {

inline constexpr int kMaxXmlDepth = 256;

// The pass both forms make before building a tree; for a reader that reads a document with
// QXmlStreamReader itself. False for a text too deep or declaring entities; a text that is not
// well-formed may pass (the parse then refuses it).
bool withinXmlLimits(QStringView text);

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(QDomNode node) : node_(std::move(node)) {}

    bool isNull() const { return node_.isNull(); }
    bool isElement() const { return node_.isElement(); }
    bool isText() const { return node_.isText(); } // text or a CDATA section

    // Element names: the name as written ("yweather:condition"), the name without its prefix,
    // and the namespace URI (empty for no namespace). Empty for nodes that are no elements.
    QString name() const;
    QString localName() const;
    QString namespaceUri() const;

    // The value of a text or CDATA node; empty for other nodes.
    QString value() const;
    // All text below the node, in document order (QDomElement::text()); empty when null.
    QString text() const;

    // Attributes, empty when missing. attribute() matches the name as written.
    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name) const;
    QString attributeNS(const QString& namespaceUri, const QString& localName) const;

    // Child nodes of every kind, in order.
    XmlNode firstChild() const { return XmlNode(node_.firstChild()); }
    XmlNode nextSibling() const { return XmlNode(node_.nextSibling()); }
    XmlNode parent() const { return XmlNode(node_.parentNode()); }
    QList<XmlNode> childNodes() const;

    // Child elements: the first of a name (null when none), all of a name (every element when
    // the name is empty), and the same by namespace URI and local name.
    XmlNode child(const QString& name) const;
    QList<XmlNode> children(const QString& name = {}) const;
    XmlNode childNS(const QString& namespaceUri, const QString& localName) const;
    QList<XmlNode> childrenNS(const QString& namespaceUri, const QString& localName) const;

    const QDomNode& dom() const { return node_; }

private:
    QDomNode node_;
};

class XmlDocument {
public:
    static std::optional<XmlDocument> parse(const QString& text);
    static std::optional<XmlDocument> parseNodeTree(const QString& text);

    XmlNode root() const { return XmlNode(doc_.documentElement()); }
    XmlNode firstChild() const { return XmlNode(doc_.firstChild()); }
    const QDomDocument& dom() const { return doc_; }

private:
    explicit XmlDocument(QDomDocument doc) : doc_(std::move(doc)) {}
    QDomDocument doc_;
};

} // namespace platform
