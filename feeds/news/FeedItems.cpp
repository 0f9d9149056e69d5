/*
 * Turns the text of an RSS feed into a list of items. parseFeed parses the text and hands the
 * document to readFeedItems, which walks the channel's children and reads most fields through
 * firstText. Text that does not parse gives nullopt, while a feed without items gives an empty
 * list.
 */
#include "feeds/news/FeedItems.h"

#include "feeds/utils/XMLLoader.h"

namespace feeds {

QString firstText(const platform::XmlNode& element) { return element.firstChild().value().trimmed(); }

std::vector<FeedItem> readFeedItems(const platform::XmlDocument& feed) {
    std::vector<FeedItem> out;
    const platform::XmlNode channel = feed.root().firstChild();
    for (platform::XmlNode n = channel.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement() || n.name() != QLatin1String("item"))
            continue;
        FeedItem item;
        // Children may come in any order; a repeated one overwrites the earlier value, and a
        // missing one leaves the field at its default.
        for (platform::XmlNode c = n.firstChild(); !c.isNull(); c = c.nextSibling()) {
            const QString name = c.name();
            if (name == QLatin1String("title"))
                item.title = firstText(c);
            else if (name == QLatin1String("link"))
                item.link = firstText(c);
            else if (name == QLatin1String("description"))
                item.description = firstText(c);
            else if (name == QLatin1String("enclosure"))
                item.url = c.attribute(QStringLiteral("url")).trimmed();
            else if (name == QLatin1String("pubDate"))
                item.pubDate = firstText(c);
        }
        out.push_back(std::move(item));
    }
    return out;
}

std::optional<std::vector<FeedItem>> parseFeed(const QString& text) {
    const auto doc = XMLLoader::parseDocument(text);
    if (!doc)
        return std::nullopt;
    return readFeedItems(*doc);
}

} // namespace feeds
