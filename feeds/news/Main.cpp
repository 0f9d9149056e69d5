/*
 * Runs the news page as a chain of loads. The stored team data gives a team number, the number a
 * configuration path, the configuration a list of feeds, and a FeedLoader added as a child fetches
 * one feed and calls back showPreloader, showItems and hidePreloader. Rows and feed items are
 * paired by index, so items_array_ and the current loader's feed_array must keep the same order.
 * One stall timer covers whichever load is running, and one web view at a time shows a clicked
 * article. Callbacks that may outlast the page hold it weakly and do nothing once it is gone.
 */
#include "feeds/news/Main.h"

#include "feeds/news/Item.h"
#include "feeds/utils/XMLLoader.h"
#include "platform/Links.h"
#include "platform/Pictures.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/WebViews.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/Bitmap.h"
#include "stage/Clock.h"
#include "stage/DropDownList.h"
#include "stage/Runtime.h"
#include "stage/ScrollPane.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/Tween.h"

namespace feeds::vantorel {

namespace {

// The overlay's dimming, over the page and past both of its sides.
const QRectF kOverlayRect(-40, 0, 720, 1200);
// This multiplies with the overlay's own alpha, which the fades move between 0 and 1: halfway
// through a fade the page is dimmed by 0.5 * 0.7 = 0.35.
constexpr double kOverlayAlpha = 0.7;
constexpr double kWheelSize = 30;
// The list's pane.
constexpr double kPaneX = -40, kPaneY = 100, kPaneWidth = 720, kPaneHeight = 936;
// The feed chooser.
constexpr double kChooserX = -60, kChooserY = 8, kChooserWidth = 200, kChooserFieldHeight = 100;
constexpr int kChooserRows = 10;
constexpr double kChooserRowHeight = 70, kChooserListWidth = 760;
const QString kChooserFont = QStringLiteral("Eras Bold ITC");
constexpr double kChooserTextSize = 40;
// A picture's place in its row's holder.
constexpr double kPictureX = 5, kPictureY = 5;

// Null without a runtime; callers then go on without symbols, so the overlay has no wheel and the
// list has no rows.
stage::SymbolLibrary* library() { return stage::Runtime::exists() ? &stage::Runtime::current().symbols() : nullptr; }

} // namespace

// The timer is a member and its callback holds a bare pointer to the page. Set-up runs at the
// first showing only, but the stage listeners are added at every showing, because leaving the
// stage removes them.
Main::Main() : stall_(kStallMs, [this] { onLoadStalled(); }) {
    addListener(stage::EventType::AddedToStage, {this, "init"}, [this](stage::Event&) {
        if (!initDone_) {
            initDone_ = true;
            init();
        }
        // The article closes when the app comes back to the front (a panel or another page may
        // have been put over the page meanwhile).
        if (auto* s = stage()) {
            stage_ = s->weak_from_this();
            // The stage can outlive the page, so its listeners hold a weak pointer and lock it at
            // each event.
            std::weak_ptr<DisplayObject> self = weak_from_this();
            s->addListener(stage::EventType::Activate, {this, "closeSwvOnActivate"}, [self](stage::Event&) {
                if (auto me = std::static_pointer_cast<Main>(self.lock()))
                    me->closeSwvMaps();
            });
            // The view keeps to the part of its rectangle that the screen shows.
            s->addListener(stage::EventType::Resize, {this, "placeSwvOnResize"}, [self](stage::Event&) {
                if (auto me = std::static_pointer_cast<Main>(self.lock()); me && me->webView_)
                    me->webView_->setViewPort(me->webViewRect());
            });
        }
    });
    addListener(stage::EventType::RemovedFromStage, {this, "closeSwvOffStage"}, [this](stage::Event&) {
        unhookStage();
        closeSwvMaps();
    });
}

// Covers a page destroyed while an article is still open or the stage still hooked. The weak
// pointers to the page have expired by now, so a notice the view sends while being disposed of
// finds no page to write to.
Main::~Main() {
    unhookStage();
    if (webView_)
        webView_->dispose();
}

// Listeners are removed by the same owner and name they were added with, so the names here must
// match those in the constructor. The stage is remembered weakly in stage_, and a second call
// finds it empty and does nothing.
void Main::unhookStage() {
    if (auto s = stage_.lock()) {
        s->removeListener(stage::EventType::Activate, {this, "closeSwvOnActivate"});
        s->removeListener(stage::EventType::Resize, {this, "placeSwvOnResize"});
    }
    stage_.reset();
}

void Main::setUp() {
    cityName_ = child<stage::TextField>(QStringLiteral("cityName"));
    rss_cb_ = child<stage::DropDownList>(QStringLiteral("rss_cb"));
    selectedLabel_ = child<stage::TextField>(QStringLiteral("selectedLabel"));
    rss_mc_ = childByName(QStringLiteral("rss_mc"));
    mcStart_ = childByName(QStringLiteral("mcStart"));
    mainPanel_ = childByName(QStringLiteral("mainPanel"));
    showPopUp_ = childByName(QStringLiteral("showPopUp"));
    loadMessage_ = childByName(QStringLiteral("loadMessage"));
    if (loadMessage_)
        loadMessage_->setVisible(false);

    // The first frame's script: the title's colour, the chooser's look and its label.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // This read serves the title's colour only; loadXML reads the same file again for the team
    // number, so neither result waits for the other.
    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData,
                               [self](const shell::TeamData& data) {
                                   if (auto me = std::static_pointer_cast<Main>(self.lock()))
                                       me->onXMLFileCity(data);
                               });
    menuTextFormat_ = stage::TextFormat{};
    menuTextFormat_.font = kChooserFont;
    menuTextFormat_.size = kChooserTextSize;
    menuTextFormat_.align = Qt::AlignHCenter;
    menuTextFormat_.color = 0x000000;
    fieldTextFormat_ = stage::TextFormat{};
    fieldTextFormat_.font.clear();
    fieldTextFormat_.size = kChooserTextSize;
    fieldTextFormat_.color = 0x000000;
    if (rss_cb_) {
        rss_cb_->setListTextFormat(menuTextFormat_, false);
        rss_cb_->setRowHeight(kChooserRowHeight);
        rss_cb_->setDropdownWidth(kChooserListWidth);
        rss_cb_->setFieldHeight(kChooserFieldHeight);
        rss_cb_->setFieldTextFormat(fieldTextFormat_, true);
        rss_cb_->setStyle(QStringLiteral("textRollOverColor"), QStringLiteral("0xFFFFFF"));
        // This listener only copies the chosen label to the page. The one that changes the feed is
        // added in initComboBox under another name, once the configuration has filled the rows.
        rss_cb_->addListener(stage::EventType::Change, {this, "myHandler"}, [this](stage::Event&) { myHandler(); });
    }
}

// --- set-up ---

void Main::init() {
    if (stage::Runtime::exists())
        stage::Runtime::current().clock().setFrameRate(kFrameRate);
    fixObjects();
    loadXML();
    stageview();
}

void Main::fixObjects() {
    if (rss_mc_) {
        rss_mc_->setPosition(511, 11);
        rss_mc_->setButtonMode(true);
    }
    if (rss_cb_) {
        rss_cb_->setComponentWidth(kChooserWidth);
        rss_cb_->setPosition(kChooserX, kChooserY);
        rss_cb_->setRowCount(kChooserRows);
        rss_cb_->setRowHeight(kChooserRowHeight);
    }
}

void Main::loadXML() {
    showPreloader();
    // The loader and its listener are in place before the team data is asked for, because
    // onTeamFile gives up when configLoader_ is empty.
    configLoader_ = std::make_shared<XMLLoader>();
    configLoader_->addEventListener(CustomEvent::ONLOADED, [this](CustomEvent& e) { onXMLLoaded(e); });
    std::weak_ptr<DisplayObject> self = weak_from_this();
    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData,
                               [self](const shell::TeamData& data) {
                                   if (auto me = std::static_pointer_cast<Main>(self.lock()))
                                       me->onTeamFile(data);
                               });
}

void Main::stageview() {
    if (mainPanel_)
        mainPanel_->setVisible(false);
    if (mcStart_)
        mcStart_->setVisible(false);
    wireWebPanel();
}

// --- completions ---

void Main::onXMLFileCity(const shell::TeamData& data) {
    if (cityName_)
        cityName_->setTextColor(data.colour(u"Info/awayColor"));
}

void Main::onTeamFile(const shell::TeamData& data) {
    // A team number outside the table (a fraction, a negative number, one above 30, a word)
    // names no configuration: the overlay of set-up stays.
    const auto team = data.teamNumber();
    if (!team)
        return;
    // The path is optional too: a number without a configuration ends here with the overlay still
    // up, and the stall timer then brings the message.
    const auto path = newsConfigurationPath(*team);
    const auto& settings = platform::Services::current().settings;
    if (!path || !settings || !configLoader_)
        return;
    // The two strings are joined as they are, so the slash between server and path has to come
    // from one of them.
    configLoader_->load(settings->contentServer + *path, platform::Http::Kind::Configuration);
}

void Main::onXMLLoaded(CustomEvent& e) {
    const auto* doc = std::any_cast<platform::XmlDocument>(&e.data);
    if (!doc)
        return;
    rss_array_.clear();
    rss_array_ = readNewsConfiguration(*doc);
    initComboBox();
    // The order matters: adding the feed loader puts up a new overlay at once, and hiding after
    // that would fade out the feed's overlay instead of the configuration's. An empty
    // configuration ends with the overlay fading and no feed asked for.
    hidePreloader();
    if (rss_array_.empty())
        return;
    addFeedLoader(rss_array_.front().value);
    // The chooser goes up to just below the feed's overlay, above everything designed (the web
    // view panel included); the invisible loader takes the chooser's place.
    if (rss_cb_ && feed_mc_ && rss_cb_->parent() == this)
        swapChildren(rss_cb_.get(), feed_mc_.get());
}

void Main::initComboBox() {
    if (!rss_cb_)
        return;
    // Each row carries its index in rss_array_ as text: the third feed gets "2", which onRSSchange
    // turns back into 2 and checks against the size. Feeds sharing a label therefore stay
    // distinct. The change listener is added after the rows, so a change raised while filling
    // would not load a feed.
    for (size_t i = 0; i < rss_array_.size(); ++i)
        rss_cb_->addItem(rss_array_[i].label, QString::number(i));
    rss_cb_->addListener(stage::EventType::Change, {this, "onRSSchange"}, [this](stage::Event&) { onRSSchange(); });
}

void Main::myHandler() {
    if (!rss_cb_ || !selectedLabel_)
        return;
    if (const auto* row = rss_cb_->selectedItem())
        selectedLabel_->setText(row->label);
}

void Main::onRSSchange() {
    // The old loader goes before the new choice is checked, so a choice that names no feed leaves
    // the page without a loader, and clicks on the rows still standing then open nothing.
    if (feed_mc_) {
        removeChild(feed_mc_.get());
        feed_mc_.reset();
    }
    const auto* row = rss_cb_ ? rss_cb_->selectedItem() : nullptr;
    if (!row)
        return;
    bool ok = false;
    const int index = row->data.toInt(&ok);
    if (!ok || index < 0 || index >= int(rss_array_.size()))
        return;
    // The current list stays under the new feed's overlay until the new feed has been parsed.
    addFeedLoader(rss_array_[size_t(index)].value);
}

void Main::addFeedLoader(const QString& address) {
    // The member is set before the child is added, since adding it starts the load, and showItems
    // reads the result through feed_mc_.
    feed_mc_ = std::make_shared<FeedLoader>(address);
    feed_mc_->setName(QStringLiteral("feed_mc"));
    // On the screen, it shows its overlay at once and starts its download.
    addChild(feed_mc_);
}

// --- the list ---

void Main::showItems() {
    // Rebuilds the list from nothing for the current loader, which calls this once its feed_array
    // is filled. Without a loader or a symbol library the result is an empty pane.
    items_array_.clear();
    // Pictures still on their way belong to the list that goes.
    pictureLoads_.clear();
    if (scroll_mc_ && scroll_mc_->parent() == this)
        removeChild(scroll_mc_.get());
    scroll_mc_.reset();
    holder_mc_.reset();

    holder_mc_ = std::make_shared<stage::Clip>();
    holder_mc_->setName(QStringLiteral("holder_mc"));
    scroll_mc_ = std::make_shared<stage::ScrollPane>();
    scroll_mc_->setName(QStringLiteral("scroll_mc"));

    stage::SymbolLibrary* symbols = library();
    const std::vector<FeedItem> none;
    const std::vector<FeedItem>& items = feed_mc_ ? feed_mc_->feed_array : none;
    for (size_t i = 0; i < items.size() && symbols; ++i) {
        auto row = symbols->createAs<Item>(QStringLiteral("Item"));
        // Leaving the loop, rather than skipping one item, keeps row i paired with feed item i,
        // which loadImage and openSwvMaps both rely on.
        if (!row)
            break;
        row->setName(QStringLiteral("item%1").arg(i));
        // The row has to be in items_array_ before loadImage runs, because that looks it up there
        // by index.
        items_array_.push_back(row);
        loadImage(int(i));
        row->show(items[i]);
        if (auto read = row->read_mc()) {
            read->setButtonMode(true);
            // With its children closed to the mouse, the read area answers as a single button
            // whatever it is drawn from.
            if (auto* c = dynamic_cast<stage::Container*>(read.get()))
                c->setMouseChildren(false);
            // The listener sits on a child of the row, so a strong pointer here would make the row
            // keep itself alive after the list is replaced.
            std::weak_ptr<Item> weakRow = row;
            read->addListener(stage::EventType::Click, {this, "openSwvMaps"}, [this, weakRow](stage::Event&) {
                if (auto r = weakRow.lock())
                    openSwvMaps(*r);
            });
        }
        // Each row under the one before, measured now, before any picture arrives.
        if (i > 0) {
            const auto& prev = items_array_[i - 1];
            // With kRowGap at 2, a row at y 0 that is 150 high puts the next one at 152. Pictures
            // that arrive later do not move the rows.
            row->setY(prev->y() + prev->height() + kRowGap);
        }
        row->setX(0);
        holder_mc_->addChild(row);
    }

    scroll_mc_->setPosition(kPaneX, kPaneY);
    scroll_mc_->setSize(kPaneWidth, kPaneHeight);
    scroll_mc_->setScrollDrag(true);
    scroll_mc_->setVerticalScrollPolicy(stage::ScrollPane::ScrollPolicy::Off);
    scroll_mc_->setSource(holder_mc_);
    addChild(scroll_mc_);
    showLoadMessage(false);
}

// Starts the picture of row n, if there is one; a missing address, the literal word "undefined" or
// an absent picture service leaves the holder as designed.
void Main::loadImage(int n) {
    if (!feed_mc_ || n < 0 || n >= int(feed_mc_->feed_array.size()) || n >= int(items_array_.size()))
        return;
    const QString url = feed_mc_->feed_array[size_t(n)].url;
    if (url.isEmpty() || url == QLatin1String("undefined"))
        return;
    const auto& pictures = platform::Services::current().pictures;
    if (!pictures)
        return;
    auto load = pictures->create();
    std::weak_ptr<Item> row = items_array_[size_t(n)];
    // The loads live with the list they were made for: one whose list is replaced gives nothing.
    load->onComplete = [this, row](const QImage& image) { onImageComplete(row, image); };
    // The list takes ownership before the load starts, so that a load already running is never
    // held by a local alone. The move empties `load`, hence the plain pointer for the last call.
    platform::PictureLoad* raw = load.get();
    pictureLoads_.push_back(std::move(load));
    raw->load(url);
}

void Main::onImageComplete(const std::weak_ptr<Item>& weakRow, const QImage& image) {
    auto row = weakRow.lock();
    if (!row || image.isNull())
        return;
    // A row can outlive its list while something else still holds it, so being alive is not
    // enough: the picture is added only if the row belongs to the present list.
    if (std::find(items_array_.begin(), items_array_.end(), row) == items_array_.end())
        return;
    auto holder = row->img_mc();
    if (!holder)
        return;
    auto picture = std::make_shared<stage::Bitmap>(image, true);
    picture->setName(QStringLiteral("picture"));
    picture->setPosition(kPictureX, kPictureY);
    holder->addChild(picture);
}

// --- the loading overlay ---

std::shared_ptr<stage::Clip> Main::makeOverlay() {
    // Builds the overlay fully transparent and leaves showing it to showPreloader. It is never
    // moved from the page's origin, so the button's bounds, measured in the page's coordinates,
    // can be drawn into it unchanged. The hole is measured once, here, and does not follow a
    // button that moves later.
    auto overlay = std::make_shared<stage::Clip>();
    overlay->setName(QStringLiteral("preloader_mc"));
    overlay->setAlpha(0);
    // The dimming is only drawn; the presses are taken by an invisible area of the same size that
    // leaves out the options button, so that the way to the rest of the app stays open.
    auto dim = std::make_shared<stage::Container>();
    dim->setName(QStringLiteral("dim"));
    dim->setMouseEnabled(false);
    auto shade = std::make_shared<stage::Shape>();
    shade->graphics().beginFill(0x000000, kOverlayAlpha);
    shade->graphics().drawRect(kOverlayRect.x(), kOverlayRect.y(), kOverlayRect.width(), kOverlayRect.height());
    shade->graphics().endFill();
    dim->addChild(shade);
    overlay->addChild(dim);
    auto hit = std::make_shared<stage::Shape>();
    hit->setName(QStringLiteral("hitArea"));
    auto& g = hit->graphics();
    g.beginFill(0x000000, 0);
    g.drawRect(kOverlayRect.x(), kOverlayRect.y(), kOverlayRect.width(), kOverlayRect.height());
    if (showPopUp_ && showPopUp_->parent() == this) {
        const QRectF hole = showPopUp_->bounds(this);
        // Under the odd-even rule a point inside both rectangles is crossed twice and counts as
        // outside, so a press there passes through to the button.
        if (!hole.isEmpty())
            g.drawRect(hole.x(), hole.y(), hole.width(), hole.height()); // odd-even: a hole
    }
    g.endFill();
    overlay->addChild(hit);
    return overlay;
}

void Main::showPreloader() {
    // Each call makes a new overlay, which becomes the current one even while an earlier one is
    // still fading out.
    auto overlay = makeOverlay();
    std::shared_ptr<stage::Clip> wheel;
    if (stage::SymbolLibrary* symbols = library())
        wheel = symbols->createAs<stage::Clip>(QStringLiteral("Wheel"));
    if (wheel) {
        wheel->setName(QStringLiteral("wheel_mc"));
        wheel->setWidth(kWheelSize);
        wheel->setHeight(kWheelSize);
        // Half the wheel's size, 15, is taken off the stage's centre in both directions, which
        // centres a wheel drawn from its top left corner.
        wheel->setPosition(stage::Stage::kWidth / 2 - kWheelSize / 2, stage::Stage::kHeight / 2 - kWheelSize / 2);
        overlay->addChild(wheel);
    }
    addChild(overlay);
    if (stage::Runtime::exists())
        stage::Runtime::current().tweens().to(overlay, stage::Property::Alpha, 1, kFadeSeconds,
                                              stage::Transition::Regular);
    preloader_mc_ = overlay;
    wheel_mc_ = wheel;
    showLoadMessage(false);
    // Stopping first gives each load the full time: a configuration that took 15 seconds still
    // leaves its feed 20.
    stall_.stop();
    stall_.start();
}

void Main::hidePreloader() {
    // A document that arrives after a stall has already removed the overlay ends here without harm
    // to the list it brought.
    if (!preloader_mc_)
        return;
    stall_.stop();
    auto overlay = preloader_mc_;
    auto wheel = wheel_mc_;
    if (!stage::Runtime::exists()) {
        removePreloader(overlay, wheel);
        return;
    }
    // The fade's end may come after the page or the overlay is gone, so everything it needs is
    // held weakly. Until then preloader_mc_ still names the fading overlay, unless a newer one has
    // replaced it.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    std::weak_ptr<stage::Clip> weakOverlay = overlay, weakWheel = wheel;
    stage::Runtime::current().tweens().to(overlay, stage::Property::Alpha, 0, kFadeSeconds, stage::Transition::Regular,
                                          [self, weakOverlay, weakWheel] {
                                              auto me = std::static_pointer_cast<Main>(self.lock());
                                              if (me)
                                                  me->removePreloader(weakOverlay.lock(), weakWheel.lock());
                                          });
}

void Main::removePreloader(const std::shared_ptr<stage::Clip>& overlay, const std::shared_ptr<stage::Clip>& wheel) {
    // Two fades may end on the same overlay, for example when a document arrives just after a
    // stall; the parent check makes the second removal harmless.
    if (wheel)
        wheel->stop();
    if (overlay && overlay->parent() == this)
        removeChild(overlay.get());
    // A newer overlay shown during the fade stays current.
    if (preloader_mc_ == overlay) {
        preloader_mc_.reset();
        wheel_mc_.reset();
    }
}

// The message's visibility is itself the record of a stall; no separate flag exists to keep in
// step.
bool Main::loadStalled() const { return loadMessage_ && loadMessage_->visible(); }

void Main::onLoadStalled() {
    // Stopped here as well because hidePreloader returns before its own stop when no overlay is
    // up. The loads themselves are left running, so a late answer can still fill the page.
    stall_.stop();
    hidePreloader();
    showLoadMessage(true);
}

void Main::showLoadMessage(bool shown) {
    if (!loadMessage_)
        return;
    // Showing adds the message again even though it is already on the page, which brings it to the
    // front; hiding leaves its place alone.
    loadMessage_->setVisible(shown);
    if (shown)
        addChild(loadMessage_); // above the list, if an earlier one is on the page
}

// --- the web view panel ---

void Main::wireWebPanel() {
    auto* panel = dynamic_cast<stage::Container*>(mainPanel_.get());
    if (!panel)
        return;
    infoBox_ = panel->child<stage::TextField>(QStringLiteral("infoBox"));
    btnCloseSwv_ = panel->childByName(QStringLiteral("btnCloseSwv"));
    if (btnCloseSwv_)
        btnCloseSwv_->addListener(stage::EventType::Press, {this, "closeSwvMaps"}, [this](stage::Event&) { closeSwvMaps(); });
    // Each button reads the article open at the moment it is pressed.
    struct Wire {
        const char* button;
        const char* handler;
        void (Main::*run)();
    };
    // Each entry ties a button's name to its listener's name and the method it runs. A button the
    // bar lacks is skipped without affecting the others.
    static constexpr Wire wires[] = {
        {"btnPrev", "prevPage", &Main::prevPage},
        {"btnNext", "nextPage", &Main::nextPage},
        {"btnReload", "reloadPage", &Main::reloadPage},
        {"btnShare", "gotoWebPage", &Main::gotoWebPage},
    };
    auto bar = panel->child<stage::Container>(QStringLiteral("webBtnsPanel"));
    for (const Wire& w : wires) {
        auto button = bar ? bar->childByName(QLatin1String(w.button)) : nullptr;
        if (button)
            button->addListener(stage::EventType::Press, {this, w.handler}, [this, run = w.run](stage::Event&) { (this->*run)(); });
    }
    // Whatever would lie under the view (the options panel, the chooser's open list) closes the
    // article first.
    for (const auto& part : {showPopUp_, std::static_pointer_cast<DisplayObject>(rss_cb_)})
        if (part)
            part->addListener(stage::EventType::Press, {this, "closeSwvUnderView"}, [this](stage::Event&) { closeSwvMaps(); });
}

// The view's rectangle, within the part of the stage that the screen shows.
QRectF Main::webViewRect() const {
    const stage::Stage* s = stage();
    if (!s)
        return kWebViewRect;
    // The screen's two opposite corners are turned into stage coordinates and the view is cut to
    // them. The full view runs from y 150 to 1186, so a screen that shows the stage down to 1136
    // leaves it 986 high instead of 1036.
    const QRectF screen(s->screenToStage({0, 0}),
                        s->screenToStage(QPointF(s->screenSize().width(), s->screenSize().height())));
    return kWebViewRect.intersected(screen);
}

void Main::openSwvMaps(Item& row) {
    // One article at a time: a click while a view is open is ignored.
    if (webView_)
        return;
    const auto it = std::find_if(items_array_.begin(), items_array_.end(),
                                 [&](const std::shared_ptr<Item>& r) { return r.get() == &row; });
    if (it == items_array_.end() || !feed_mc_)
        return;
    const size_t index = size_t(it - items_array_.begin());
    // After another feed is chosen the old rows stand until it is parsed, while the new loader's
    // feed_array is still empty. A click on them then stops here rather than opening an article of
    // the wrong feed.
    if (index >= feed_mc_->feed_array.size())
        return;
    const auto& views = platform::Services::current().webViews;
    if (!views)
        return;
    // A copy, so that the share button keeps the right address even if the feed's items are
    // replaced while the article is open.
    article_ = feed_mc_->feed_array[index];
    if (infoBox_)
        infoBox_->setText(QString());
    if (mainPanel_)
        mainPanel_->setPosition(0, 0);
    webView_ = views->create(webViewRect());
    std::weak_ptr<DisplayObject> self = weak_from_this();
    auto status = [self](const QString& text) {
        if (auto me = std::static_pointer_cast<Main>(self.lock()); me && me->infoBox_)
            me->infoBox_->setText(text);
    };
    // The notices are connected before the load starts, so that the first of them is not missed.
    // Loading and failure write to the same line of text, and a finished page clears it.
    webView_->onLocationChanging = [status](const QString&) { status(kLoading); };
    webView_->onLoaded = [status] { status(QString()); };
    webView_->onFailed = [status] { status(kNotAvailable); };
    webView_->load(article_.link);
    if (mainPanel_)
        mainPanel_->setVisible(true);
    if (btnCloseSwv_)
        btnCloseSwv_->setVisible(true);
}

void Main::closeSwvMaps() {
    if (!webView_)
        return;
    // The member is emptied before the view is disposed of, so a close that arrives during
    // disposal returns at the check above. Several events may ask for a close one after another,
    // and those after the first do nothing.
    auto view = std::move(webView_);
    webView_.reset();
    view->dispose();
    if (mainPanel_) {
        mainPanel_->setPosition(kPanelClosedX, 0);
        mainPanel_->setVisible(false);
    }
}

void Main::prevPage() {
    if (webView_ && webView_->canGoBack())
        webView_->back();
}

void Main::nextPage() {
    if (webView_ && webView_->canGoForward())
        webView_->forward();
}

void Main::reloadPage() {
    if (webView_)
        webView_->reload();
}

void Main::gotoWebPage() {
    // The article's own address from the feed, wherever the reader has gone in the view since.
    const auto& links = platform::Services::current().links;
    if (webView_ && links)
        links->open(article_.link);
}

} // namespace feeds::vantorel
