#pragma once
// The news page: the club's news configuration, picked by the team number of the stored team
// data file, fills the feed chooser; the chosen feed's items stand as rows in a pane scrolled by
// dragging, each with its picture; a loading overlay dims the page while the configuration or a
// feed is on its way. A new page is built on every visit to its root frame.
//
// A load that stalls (a team data file that is missing or names no club, a configuration or a
// feed that never arrives) must not trap the user on the page: the overlay lets presses on the
// page's options button through, and after kStallMs without an answer it fades out and the page
// says that the news could not be loaded. A document that arrives later still fills the page.
//
// A native web view lies above everything on the screen, so an open article must not outlive
// what it belongs to: leaving the page, the application becoming active again, a press on the
// options button or on the feed chooser (whose list would open under the view) close it.

#include "feeds/news/FeedLoader.h"
#include "feeds/news/NewsConfiguration.h"
#include "stage/Clip.h"
#include "stage/TextField.h"
#include "stage/Timer.h"

#include <memory>
#include <vector>

namespace platform {
class PictureLoad;
class WebView;
} // namespace platform
namespace shell {
class TeamData;
}
namespace stage {
class DropDownList;
class ScrollPane;
} // namespace stage

namespace feeds {

class CustomEvent;
class Item;
class XMLLoader;

namespace vantorel {

class Main : public stage::Clip, public FeedPage {
public:
    static constexpr double kFrameRate = 31;
    static constexpr double kStallMs = 20000;
    static constexpr double kFadeSeconds = 0.5;
    static constexpr double kRowGap = 2;
    static inline const QString kSymbol = QStringLiteral("vantorel.Main");

    Main();
    ~Main() override;

    // The loading overlay and the list, for the feed loader.
    void showPreloader() override;
    void hidePreloader() override;
    void showItems() override;

    // Set-up, once, when the page is first put on the screen.
    void init();
    void fixObjects();
    void loadXML();
    void stageview();

    // Completions and notices.
    void onXMLFileCity(const shell::TeamData& data);
    void onTeamFile(const shell::TeamData& data);
    void onXMLLoaded(CustomEvent& e);
    void initComboBox();
    void myHandler();
    void onRSSchange();
    void loadImage(int n);

    // The web view panel: the article of a clicked row in a native web view under a bar.
    static constexpr double kPanelClosedX = -720;
    static inline const QRectF kWebViewRect{0, 150, 640, 1036};
    static inline const QString kLoading = QStringLiteral("Loading...");
    static inline const QString kNotAvailable = QStringLiteral("Page is not available. Try reloading.");
    void openSwvMaps(Item& row);
    void closeSwvMaps();
    void prevPage();
    void nextPage();
    void reloadPage();
    void gotoWebPage();
    const std::shared_ptr<platform::WebView>& webView() const { return webView_; }
    // The item whose article is open (meaningful while webView() is set).
    const FeedItem& article() const { return article_; }

    const std::vector<NewsFeed>& rss_array() const { return rss_array_; }
    const std::vector<std::shared_ptr<Item>>& items_array() const { return items_array_; }
    const std::shared_ptr<FeedLoader>& feed_mc() const { return feed_mc_; }
    const std::shared_ptr<stage::Clip>& preloader_mc() const { return preloader_mc_; }
    const std::shared_ptr<stage::Clip>& wheel_mc() const { return wheel_mc_; }
    const std::shared_ptr<stage::Clip>& holder_mc() const { return holder_mc_; }
    const std::shared_ptr<stage::ScrollPane>& scroll_mc() const { return scroll_mc_; }
    const stage::TextFormat& menuTextFormat() const { return menuTextFormat_; }
    bool loadStalled() const;

protected:
    void setUp() override;

private:
    void addFeedLoader(const QString& address);
    void onImageComplete(const std::weak_ptr<Item>& row, const QImage& image);
    void removePreloader(const std::shared_ptr<stage::Clip>& overlay, const std::shared_ptr<stage::Clip>& wheel);
    void onLoadStalled();
    void showLoadMessage(bool shown);
    std::shared_ptr<stage::Clip> makeOverlay();
    void wireWebPanel();
    void unhookStage();
    QRectF webViewRect() const;

    // Designed parts.
    std::shared_ptr<stage::TextField> cityName_;
    std::shared_ptr<stage::DropDownList> rss_cb_;
    std::shared_ptr<stage::TextField> selectedLabel_;
    std::shared_ptr<stage::DisplayObject> rss_mc_, mcStart_, mainPanel_, showPopUp_, loadMessage_;

    std::vector<NewsFeed> rss_array_;
    std::vector<std::shared_ptr<Item>> items_array_;
    std::shared_ptr<FeedLoader> feed_mc_;
    std::shared_ptr<stage::Clip> preloader_mc_, wheel_mc_, holder_mc_;
    std::shared_ptr<stage::ScrollPane> scroll_mc_;
    std::shared_ptr<XMLLoader> configLoader_;
    std::vector<std::unique_ptr<platform::PictureLoad>> pictureLoads_;
    stage::TextFormat menuTextFormat_;
    stage::TextFormat fieldTextFormat_;
    stage::IntervalTimer stall_;
    std::shared_ptr<platform::WebView> webView_;
    FeedItem article_;
    std::shared_ptr<stage::TextField> infoBox_;
    std::shared_ptr<stage::DisplayObject> btnCloseSwv_;
    std::weak_ptr<stage::DisplayObject> stage_;
    bool initDone_ = false;
};

} // namespace vantorel
} // namespace feeds
