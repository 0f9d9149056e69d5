#pragma once
// The news page as the root timeline builds it, over the services' doubles: the stored team data
// file, the configuration, the feeds and the pictures are answered by the test, and time runs
// only when the test steps the clock.

#include "feeds/Classes.h"
#include "feeds/news/Item.h"
#include "feeds/news/Main.h"
#include "platform/testing/FakeServices.h"
#include "stage/DropDownList.h"
#include "stage/Runtime.h"
#include "stage/ScrollPane.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

#include <gtest/gtest.h>

namespace newstest {

using feeds::vantorel::Main;

inline const QString kServer = QStringLiteral("http://content.test");
inline const QString kTeamFile = QStringLiteral("data/currentMLB.xml");

inline QString feedUrl(int n) { return QStringLiteral("http://feeds.test/feed%1.xml").arg(n); }

// A configuration of n feeds "Feed 1" … "Feed n" at feedUrl(1) … feedUrl(n).
inline QByteArray configuration(int n) {
    QByteArray out = "<newsConfig>\n";
    for (int i = 1; i <= n; ++i)
        out += "  <feed url=\"" + feedUrl(i).toUtf8() + "\">Feed " + QByteArray::number(i) + "</feed>\n";
    return out + "</newsConfig>";
}

// A feed of n items "Story 1" … whose pictures are at pictureUrl(i) when withPictures.
inline QString pictureUrl(int i) { return QStringLiteral("http://pictures.test/%1.png").arg(i); }
inline QByteArray feed(int n, bool withPictures = false) {
    QByteArray out = "<rss version=\"2.0\"><channel><title>Feed</title>";
    for (int i = 1; i <= n; ++i) {
        out += "<item><title>Story " + QByteArray::number(i) + "</title><link>http://articles.test/" +
               QByteArray::number(i) + ".html</link><description>About <b>story</b> " + QByteArray::number(i) +
               "</description><pubDate>Sun, 14 Jun 2026</pubDate>";
        if (withPictures)
            out += "<enclosure url=\"" + pictureUrl(i).toUtf8() + "\" type=\"image/png\"/>";
        out += "</item>";
    }
    return out + "</channel></rss>";
}

inline QByteArray teamFile(const QByteArray& teamId) {
    return "<team><Info>" + teamId + "<awayColor>0xFF5910</awayColor></Info></team>";
}
inline QByteArray teamNumber(const QByteArray& x) { return teamFile("<teamID XPOSITION=\"" + x + "\"/>"); }

inline platform::Settings settings() {
    platform::Settings s = platform::Settings::defaults();
    s.contentServer = kServer;
    return s;
}

class NewsPage : public ::testing::Test {
protected:
    NewsPage() : fakes(settings()) {
        runtime.symbols().loadArt(QStringLiteral(":/art"));
        feeds::registerClasses(runtime.symbols());
    }
    ~NewsPage() override {
        if (page && page->parent())
            page->parent()->removeChild(page.get());
    }

    void storeTeam(const QByteArray& bytes) { fakes.storage->put(platform::Folder::Storage, kTeamFile, bytes); }

    // Builds the page and puts it on the stage, as entering root frame 4 does.
    Main& build() {
        page = runtime.symbols().createAs<Main>(Main::kSymbol);
        if (!page)
            throw std::runtime_error("no news page");
        runtime.stage().addChild(page);
        return *page;
    }
    // Delivers every completion and lets the fades run out.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            fakes.deliver();
            runtime.advance(600);
        }
    }
    // A page on a configuration of n feeds whose first feed holds items items.
    Main& open(int feeds, int items, bool withPictures = false) {
        storeTeam(teamNumber("19"));
        fakes.http->answer(kServer + "/assets/news/dove_news_config.xml", configuration(feeds));
        fakes.http->answer(feedUrl(1), feed(items, withPictures));
        build();
        settle();
        return *page;
    }

    stage::DropDownList& chooser() { return *page->child<stage::DropDownList>(QStringLiteral("rss_cb")); }
    stage::TextField& selectedLabel() { return *page->child<stage::TextField>(QStringLiteral("selectedLabel")); }
    int overlays() const {
        int n = 0;
        for (const auto& c : page->children())
            n += c->name() == QLatin1String("preloader_mc");
        return n;
    }
    bool requested(const QString& url) const { return fakes.http->requestedUrls().contains(url); }
    int indexOf(const QString& name) const { return page->childIndex(page->childByName(name).get()); }

    void tapAt(QPointF p) {
        runtime.stage().pointerDown(p);
        runtime.stage().pointerUp(p);
    }
    // A user's choice of row n (from 0) of the feed chooser.
    void choose(int n) {
        tapAt({60, 50});
        auto list = chooser().dropdown();
        ASSERT_TRUE(list) << "the chooser did not open";
        auto row = stage::findDescendant(*list, QStringLiteral("row%1").arg(n));
        ASSERT_TRUE(row);
        tapAt(row->bounds(nullptr).center());
    }

    stage::Runtime runtime;
    platform::testing::FakeServices fakes;
    std::shared_ptr<Main> page;
};

} // namespace newstest
