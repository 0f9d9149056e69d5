/*
 * Reads the scores feed through TeamData's general path lookup, one ScoresItem for each item
 * element.
 */
#include "feeds/scores/ScoresFeed.h"

#include "shell/TeamData.h"

namespace feeds::scores {

std::optional<ScoresFeed> readScoresFeed(const QString& text) {
    const auto doc = shell::TeamData::parse(text);
    if (!doc)
        return std::nullopt;
    using shell::TeamData;
    ScoresFeed feed;
    // Kept apart from the title, since a channel without a title also gives an empty text.
    feed.hasChannel = doc->count(u"channel") > 0;
    feed.channelTitle = doc->text(u"channel/title");
    for (const QDomElement& item : doc->elements(u"channel/item"))
        feed.items.push_back({TeamData::text(item, u"title"), TeamData::text(item, u"description"),
                              TeamData::text(item, u"link"), TeamData::text(item, u"pubDate")});
    return feed;
}

} // namespace feeds::scores
