// XML in both forms, as every reader of a downloaded document parses it, walked whole.
#define DUGBY_FUZZ_NO_SET_UP
#include "fuzz/Fuzzing.h"
#include "platform/Text.h"
#include "platform/Xml.h"

namespace {

// Adds up the lengths of what it reads, so that the reads have a result to return, and calls
// itself for each child, going as deep as the tree does.
size_t walk(const platform::XmlNode& node) {
    size_t seen = node.name().size() + node.localName().size() + node.namespaceUri().size()
                  + node.value().size() + node.attribute(QStringLiteral("XPOSITION")).size()
                  + node.attributeNS(QStringLiteral("http://xml.weather.yahoo.com/ns/rss/1.0"),
                                     QStringLiteral("code")).size();
    seen += node.child(QStringLiteral("Info")).isNull() ? 0 : 1;
    for (const auto& c : node.childNodes())
        seen += walk(c);
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One decoded text serves the limit check and both parses; neither parse waits on the check's
    // answer.
    const QString text = platform::decodeText(fuzzing::bytes(data, size));
    (void)platform::withinXmlLimits(text);
    if (const auto doc = platform::XmlDocument::parse(text))
        (void)(walk(doc->root()) + doc->root().text().size());
    // Tried whatever the first parse gave, so a text refused in one form may still be walked in
    // the other.
    if (const auto doc = platform::XmlDocument::parseNodeTree(text))
        (void)walk(doc->firstChild());
    return 0;
}
