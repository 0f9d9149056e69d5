#pragma once
// Web views without a browser: each view records what it is asked and keeps a history of the
// addresses it has shown. The test plays the page's part: followLink() gives the location
// notice and moves on, finishLoad() and failLoad() end the load under way.

#include "platform/WebViews.h"

#include <QStringList>

#include <vector>

namespace platform::testing {

class FakeWebView : public WebView {
public:
    explicit FakeWebView(const QRectF& rect) : rect_(rect) {}

    // Calls as lines: "load URL", "back", "forward", "reload", "dispose" (only those that acted:
    // a back without history is not recorded).
    const QStringList& calls() const { return calls_; }
    const QStringList& history() const { return history_; }

    void followLink(const QString& url); // location changing, then the new entry
    void finishLoad();
    void failLoad();

    void load(const QString& url) override;
    bool canGoBack() const override { return !disposed_ && index_ > 0; }
    bool canGoForward() const override { return !disposed_ && index_ + 1 < int(history_.size()); }
    void back() override;
    void forward() override;
    void reload() override;
    void dispose() override;
    bool disposed() const override { return disposed_; }
    QString location() const override { return index_ >= 0 ? history_[index_] : QString(); }
    QRectF viewPort() const override { return rect_; }
    void setViewPort(const QRectF& rect) override { rect_ = rect; }

private:
    void push(const QString& url);

    QRectF rect_;
    QStringList calls_;
    QStringList history_;
    int index_ = -1;
    bool disposed_ = false;
};

class FakeWebViews : public WebViews {
public:
    std::shared_ptr<WebView> create(const QRectF& stageRect) override;
    std::shared_ptr<WebView> shown() const override;
    // Every view created, in order.
    const std::vector<std::shared_ptr<FakeWebView>>& views() const { return views_; }

private:
    std::vector<std::shared_ptr<FakeWebView>> views_;
};

} // namespace platform::testing
