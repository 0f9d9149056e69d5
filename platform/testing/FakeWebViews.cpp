/*
 * Stands in for a browser view with a list of addresses and an index into it, while calls_ logs
 * what the code under test asked for. The test plays the page's part through followLink,
 * finishLoad and failLoad, which are not logged.
 */
#include "platform/testing/FakeWebViews.h"

namespace platform::testing {

void FakeWebView::push(const QString& url) {
    // A new page drops the entries ahead: with a, b, c and index 0, pushing d leaves a, d and
    // index 1.
    while (int(history_.size()) > index_ + 1)
        history_.removeLast();
    history_.append(url);
    index_ = int(history_.size()) - 1;
}

void FakeWebView::followLink(const QString& url) {
    if (disposed_)
        return;
    // The notice comes before the history changes, as a navigation is announced before it happens.
    if (onLocationChanging)
        onLocationChanging(url);
    push(url);
}

void FakeWebView::finishLoad() {
    if (!disposed_ && onLoaded)
        onLoaded();
}

void FakeWebView::failLoad() {
    if (!disposed_ && onFailed)
        onFailed();
}

void FakeWebView::load(const QString& url) {
    if (disposed_)
        return;
    calls_.append("load " + url);
    push(url);
}

void FakeWebView::back() {
    if (!canGoBack())
        return;
    calls_.append("back");
    --index_;
}

void FakeWebView::forward() {
    if (!canGoForward())
        return;
    calls_.append("forward");
    ++index_;
}

void FakeWebView::reload() {
    if (disposed_)
        return;
    calls_.append("reload");
}

void FakeWebView::dispose() {
    if (disposed_)
        return;
    calls_.append("dispose");
    disposed_ = true;
}

std::shared_ptr<WebView> FakeWebViews::create(const QRectF& stageRect) {
    views_.push_back(std::make_shared<FakeWebView>(stageRect));
    return views_.back();
}

std::shared_ptr<WebView> FakeWebViews::shown() const {
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if (!(*it)->disposed())
            return *it;
    return nullptr;
}

} // namespace platform::testing
