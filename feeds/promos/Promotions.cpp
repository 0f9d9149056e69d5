#include "feeds/promos/Promotions.h"

#include "platform/Xml.h"

namespace feeds {

std::optional<std::vector<Promotion>> readPromotions(const QString& text) {
    const auto doc = platform::XmlDocument::parseNodeTree(text);
    if (!doc)
        return std::nullopt;
    std::vector<Promotion> out;
    for (platform::XmlNode n = doc->root().firstChild(); !n.isNull(); n = n.nextSibling()) {
        // A node that is no element has no attributes: every text reads as empty.
        auto read = [&n](const char* name) { return n.attribute(QLatin1String(name)).trimmed(); };
        out.push_back({read("readMore"), read("url"), read("title"), read("description"), read("date"),
                       read("month")});
    }
    return out;
}

} // namespace feeds
