#pragma once
// The news feed loader: an invisible part that a news page adds to itself for one feed. The
// first time it is put on the screen it takes its parent as the page it serves, has the page
// show its loading overlay and downloads the feed; once the feed has been parsed it has the page
// build its list and hide the overlay. A failed download, a feed that is not well-formed and a
// loader without an address never call the page again, so the overlay stays.

#include "feeds/news/FeedItems.h"
#include "stage/Clip.h"

#include <memory>

namespace feeds {

class XMLLoader;
class CustomEvent;

// What a feed loader needs of the page it serves.
class FeedPage {
public:
    virtual ~FeedPage() = default;
    virtual void showPreloader() = 0;
    virtual void showItems() = 0;
    virtual void hidePreloader() = 0;
};

class FeedLoader : public stage::Clip {
public:
    explicit FeedLoader(QString f);
    ~FeedLoader() override;

    const QString& feed() const { return feed_; }
    FeedPage* main() const;
    // The parsed items, in document order; empty until the feed has been parsed.
    std::vector<FeedItem> feed_array;

private:
    void loadFeed();
    void onFeedLoaded(CustomEvent& e);

    QString feed_;
    std::weak_ptr<stage::DisplayObject> main_;
    std::shared_ptr<XMLLoader> loader_;
    bool started_ = false;
};

} // namespace feeds
