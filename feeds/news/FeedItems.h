#pragma once
// The news feed as the app reads it (RSS 2.0): the root element's first child is the channel,
// whatever the names of the two; each child of the channel named exactly `item` is one item; an
// item's children are matched by their full name, a namespace prefix included.
//
// The text of an element is the value of its first child node with the white space at both ends
// removed: empty when the element has no child or its first child is an element. Of several
// children of one name the last gives the value; `enclosure` gives its `url` attribute.
//
// Pure functions of the document, so that they can be run on any bytes.

#include "platform/Xml.h"

#include <QString>

#include <optional>
#include <vector>

namespace feeds {

struct FeedItem {
    QString title;
    QString link;
    QString description;
    QString url; // the picture, from the enclosure
    QString pubDate;
    bool operator==(const FeedItem&) const = default;
};

// The first child node's value, trimmed.
QString firstText(const platform::XmlNode& element);

std::vector<FeedItem> readFeedItems(const platform::XmlDocument& feed);
// The items of a feed's text in node-tree form; nothing when it is not well-formed XML.
std::optional<std::vector<FeedItem>> parseFeed(const QString& text);

} // namespace feeds
