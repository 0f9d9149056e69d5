/*
 * Puts one feed item's title, description and date into a designed row, whose parts are looked up
 * by name at every call instead of being kept. Title and description go through
 * platform::textSubsetHtml before they are set as HTML, while the date is set as plain text. A
 * part the design lacks is skipped.
 */
#include "feeds/news/Item.h"

#include "feeds/news/FeedItems.h"
#include "platform/Html.h"
#include "stage/TextField.h"

namespace feeds {

Item::Item() {
    addListener(stage::EventType::AddedToStage, {this, "itemOnStage"}, [this](stage::Event&) {
        if (shown_)
            return;
        // A row taken off the screen and put back raises the event again; the flag keeps this
        // set-up to the first time.
        shown_ = true;
        for (const auto& t : {title_txt(), desc_txt()}) {
            if (!t)
                continue;
            t->setMouseEnabled(false);
            t->setMouseWheelEnabled(false);
        }
    });
}

void Item::show(const FeedItem& item) {
    if (auto t = title_txt())
        t->setHtmlText(platform::textSubsetHtml(item.title));
    if (auto t = desc_txt())
        t->setHtmlText(platform::textSubsetHtml(item.description));
    if (auto t = date_txt())
        t->setText(item.pubDate);
}

std::shared_ptr<stage::TextField> Item::title_txt() const { return child<stage::TextField>(QStringLiteral("title_txt")); }
std::shared_ptr<stage::TextField> Item::desc_txt() const { return child<stage::TextField>(QStringLiteral("desc_txt")); }
std::shared_ptr<stage::TextField> Item::date_txt() const { return child<stage::TextField>(QStringLiteral("date_txt")); }
std::shared_ptr<stage::Clip> Item::img_mc() const { return child<stage::Clip>(QStringLiteral("img_mc")); }
std::shared_ptr<stage::DisplayObject> Item::read_mc() const { return childByName(QStringLiteral("read_mc")); }

} // namespace feeds
