/*
 * Creates the feed reader and sets it going, or does nothing when the clip, the settings or the
 * runtime is missing.
 */
#include "feeds/scores/RSS.h"

#include "feeds/scores/Feed.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "stage/Runtime.h"
#include "stage/SymbolLibrary.h"

namespace feeds::scores {

void RSS::setUp() {
    const auto myRSS = child<stage::Container>(QStringLiteral("myRSS"));
    const auto& settings = platform::Services::current().settings;
    if (!myRSS || !settings || !stage::Runtime::exists())
        return;
    feed_ = stage::Runtime::current().symbols().createAs<Feed>(Feed::kSymbol);
    if (!feed_)
        return;
    feed_->setName(QStringLiteral("feed"));
    // Must come before loadRSSall, which needs the address, and before the addChild below, so that
    // the reader lands above the rows container.
    feed_->init(myRSS, settings->contentServer + kFeedPath);
    myRSS->addChild(feed_);
    if (auto tab = feed_->childByName(QStringLiteral("feed_tab")))
        tab->setPosition(kTabX, kTabY);
    feed_->loadRSSall();
    feed_->setMouseEnabled(false);
    feed_->setMouseChildren(false);
    feed_->setAlpha(kReaderAlpha);
}

} // namespace feeds::scores
