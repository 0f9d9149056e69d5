#pragma once
// The scores feed as its reader takes it: an RSS document whose root's `channel` children hold
// the channel title and one `item` per game, in document order. Texts lose the white space at
// both ends; a missing element reads as the empty text. A pure function over the text.

#include <QString>

#include <optional>
#include <vector>

namespace feeds::scores {

struct ScoresItem {
    QString title;       // the game line
    QString description; // kept, never shown
    QString link;        // kept, never shown
    QString pubDate;
};

struct ScoresFeed {
    bool hasChannel = false;
    QString channelTitle;          // empty without a channel
    std::vector<ScoresItem> items; // the items of every channel, in document order
};

// None when the text is not well-formed XML.
std::optional<ScoresFeed> readScoresFeed(const QString& text);

} // namespace feeds::scores
