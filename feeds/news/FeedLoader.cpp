#include "feeds/news/FeedLoader.h"

#include "feeds/utils/XMLLoader.h"

namespace feeds {

FeedLoader::FeedLoader(QString f) : feed_(std::move(f)) {
    setVisible(false);
    addListener(stage::EventType::AddedToStage, {this, "feedOnStage"}, [this](stage::Event&) {
        if (started_)
            return;
        started_ = true;
        if (auto* p = parent())
            main_ = p->weak_from_this();
        loadFeed();
    });
}

FeedLoader::~FeedLoader() = default;

FeedPage* FeedLoader::main() const { return dynamic_cast<FeedPage*>(main_.lock().get()); }

void FeedLoader::loadFeed() {
    if (FeedPage* page = main())
        page->showPreloader();
    loader_ = std::make_shared<XMLLoader>();
    loader_->addEventListener(CustomEvent::ONLOADED, [this](CustomEvent& e) { onFeedLoaded(e); });
    // Without an address there is nothing to fetch; the page's overlay stays.
    if (!feed_.isEmpty())
        loader_->load(feed_);
}

void FeedLoader::onFeedLoaded(CustomEvent& e) {
    const auto* doc = std::any_cast<platform::XmlDocument>(&e.data);
    if (!doc)
        return;
    feed_array = readFeedItems(*doc);
    // The page may drop this loader while it builds; keep it until the calls are done.
    auto keep = shared_from_this();
    if (FeedPage* page = main()) {
        page->showItems();
        page->hidePreloader();
    }
}

} // namespace feeds
