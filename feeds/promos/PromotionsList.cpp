#include "feeds/promos/PromotionsList.h"

#include "feeds/ui/IphoneScroller.h"
#include "platform/Debug.h"
#include "platform/Http.h"
#include "platform/Links.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "stage/Clock.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

namespace feeds {

namespace {

QString promotionsAddress() {
    const auto& settings = platform::Services::current().settings;
    return settings ? settings->contentServer + Team1::kPath : QString();
}

// Sets a text box's height without scaling its text.
void setBoxHeight(stage::TextField& field, double h) { field.setBox(field.boxWidth(), h); }

} // namespace

Team1::Team1() : XML_URL(promotionsAddress()) {}

void Team1::setUp() { layout_mc = childByName(QStringLiteral("layout_mc")); }

void Team1::onStageChanged(bool nowOnStage) {
    Clip::onStageChanged(nowOnStage);
    if (nowOnStage && !initDone_)
        init();
}

void Team1::init() {
    initDone_ = true;
    stage::Runtime::current().clock().setFrameRate(kFrameRate);
    loadXML();
}

void Team1::loadXML() {
    const auto& services = platform::Services::current();
    if (!services.http || !services.http->canGet(XML_URL)) {
        if (services.debug)
            services.debug->line(kCannotLoad);
        return;
    }
    // The download may complete after the list is gone (the root left its frame meanwhile).
    std::weak_ptr<DisplayObject> self = weak_from_this();
    services.http->getText(
        XML_URL,
        [self](const QString& text) {
            if (auto me = self.lock())
                static_cast<Team1*>(me.get())->completeXMLHandler(text);
        },
        platform::Http::Kind::Feed);
}

void Team1::completeXMLHandler(const QString& text) {
    // The rows are built once; a file that does not parse leaves the designed look.
    if (holder_mc)
        return;
    auto promotions = readPromotions(text);
    if (!promotions)
        return;
    news_array = std::move(*promotions);
    createHolders();
    createItems();
    positionItems();
}

void Team1::createHolders() {
    holder_mc = std::make_shared<stage::Clip>();
    holder_mc->setName(QStringLiteral("holder_mc"));
    holder_mc->setPosition(0, kHolderY);
    addChild(holder_mc);
    // The layout lies over the list without taking its presses; its own parts still may.
    if (layout_mc)
        layout_mc->setMouseEnabled(false);
}

void Team1::createItems() {
    auto& symbols = stage::Runtime::current().symbols();
    for (const Promotion& p : news_array) {
        auto row = symbols.createAs<stage::Clip>(QStringLiteral("ItemPromoLAD"));
        if (!row)
            return;
        // Named by its place in the list, so that a scripted run can reach each row.
        row->setName(QStringLiteral("item%1").arg(items_array.size()));
        row->setVisible(false);
        items_array.push_back(row);
        auto setText = [&row](const char* path, const QString& text) {
            if (auto* field = dynamic_cast<stage::TextField*>(findDescendant(*row, QLatin1String(path)).get()))
                field->setText(text);
        };
        setText("title_txt", p.title);
        setText("date_txt", p.date);
        setText("desc_txt", p.description);
        setText("month_txt", p.month);
        layoutRow(*row);
        holder_mc->addChild(row);
    }
}

void Team1::layoutRow(stage::Clip& row) {
    auto date = row.child<stage::TextField>(QStringLiteral("date_txt"));
    auto block = row.child<stage::Container>(QStringLiteral("dateDesc_mc"));
    auto desc = block ? block->child<stage::TextField>(QStringLiteral("desc_txt")) : nullptr;
    auto bg = row.childByName(QStringLiteral("bg_mc"));
    auto read = row.childByName(QStringLiteral("read_mc"));
    if (date)
        setBoxHeight(*date, date->textHeight());
    if (!desc)
        return;
    setBoxHeight(*desc, desc->textHeight() + 10);
    if (!bg)
        return;
    bg->setHeight(desc->y() + desc->height() + 30);
    block->setY((bg->height() - block->height()) / 2 + 2);
    if (read)
        read->setY(block->y() + block->height() - read->height() + 7);
}

void Team1::positionItems() {
    std::weak_ptr<DisplayObject> self = weak_from_this();
    for (size_t i = 0; i < items_array.size(); ++i) {
        auto& row = items_array[i];
        if (i > 0)
            row->setY(items_array[i - 1]->y() + items_array[i - 1]->height());
        // A press anywhere on the read button is the button's, and opens the link at once.
        if (auto read = row->childByName(QStringLiteral("read_mc"))) {
            read->setButtonMode(true);
            if (auto* c = dynamic_cast<stage::Container*>(read.get()))
                c->setMouseChildren(false);
            read->addListener(stage::EventType::Press, {this, "goWebPage"}, [self, index = int(i)](stage::Event&) {
                if (auto me = self.lock())
                    static_cast<Team1*>(me.get())->goWebPage(index);
            });
        }
        row->setVisible(true);
    }
    scroller_mc = std::make_shared<IphoneScroller>(holder_mc, stage::Stage::kWidth, kViewHeight);
    scroller_mc->setPosition(0, kScrollerY);
    addChild(scroller_mc);
    // The scroller takes the layout's place in the stacking; the layout is drawn above the list.
    if (layout_mc && layout_mc->parent() == this)
        swapChildren(layout_mc.get(), scroller_mc.get());
}

void Team1::goWebPage(int index) {
    if (index < 0 || index >= int(news_array.size()))
        return;
    const QString& url = news_array[size_t(index)].url;
    // A promotion without a link has a button that opens nothing.
    if (url.isEmpty())
        return;
    if (const auto& links = platform::Services::current().links)
        links->open(url);
}

} // namespace feeds
