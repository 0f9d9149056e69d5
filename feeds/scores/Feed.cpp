/*
 * Downloads the scores feed and turns its items into stacked rows. init must run before
 * loadRSSall, which does nothing without an address, and before dataLoaded, which does nothing
 * without the rows container. The parsed items then go both into the text lists and into the rows,
 * with _current counting the rows built.
 */
#include "feeds/scores/Feed.h"

#include "feeds/scores/Article.h"
#include "feeds/scores/ScoresFeed.h"
#include "platform/Http.h"
#include "platform/Services.h"
#include "stage/Runtime.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

namespace feeds::scores {

void Feed::setUp() {
    if (auto tab = child<stage::Container>(QStringLiteral("feed_tab")))
        ch_title = tab->child<stage::TextField>(QStringLiteral("ch_title"));
}

void Feed::init(const std::shared_ptr<stage::Container>& host, const QString& url) {
    _url = url;
    _myStage = host;
    container = std::make_shared<stage::Container>();
    container->setName(QStringLiteral("container"));
    // Without a host the container has no parent, yet dataLoaded can still build rows in it.
    if (host)
        host->addChild(container);
}

void Feed::loadRSSall() {
    const auto& http = platform::Services::current().http;
    if (!http || _url.isEmpty())
        return;
    // The download may complete after the page is gone.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    http->getText(_url, [self](const QString& text) {
        if (auto me = std::static_pointer_cast<Feed>(self.lock()))
            me->dataLoaded(text);
    }, platform::Http::Kind::Feed);
}

void Feed::dataLoaded(const QString& text) {
    const auto feed = readScoresFeed(text);
    if (!feed || !container)
        return;
    _total = int(feed->items.size());
    if (ch_title)
        ch_title->setText(feed->channelTitle);
    if (!stage::Runtime::exists())
        return;
    stage::SymbolLibrary& symbols = stage::Runtime::current().symbols();
    // _current outlives the call, so a later call goes on after the rows already built instead of
    // building them again.
    while (_current < _total) {
        const ScoresItem& item = feed->items[size_t(_current)];
        _titles.append(item.title);
        _descriptions.append(item.description);
        _links.append(item.link);
        _dates.append(item.pubDate);
        auto row = symbols.createAs<Article>(Article::kSymbol);
        // When a row cannot be created, the building stops and the rows before it stay.
        if (!row)
            return;
        row->setX(0);
        // With a row height of 80, rows 0, 1 and 2 stand at y 1, 81 and 161.
        row->setY(_current * row->height() + 1);
        if (auto title = row->child<stage::TextField>(QStringLiteral("titleBox"))) {
            title->setText(item.title);
            title->setMouseWheelEnabled(false);
        }
        if (auto date = row->child<stage::TextField>(QStringLiteral("dateBox"))) {
            date->setText(item.pubDate);
            date->setMouseWheelEnabled(false);
        }
        row->setName(QStringLiteral("article") + QString::number(_current));
        container->addChild(row);
        ++_current;
    }
}

} // namespace feeds::scores
