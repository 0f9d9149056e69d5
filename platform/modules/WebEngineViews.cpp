// The web engine module: QWebEngineView widgets over the host window, loaded by DesktopWebViews
// on the first view made, so that the app's start does not link the web engine.
#include "platform/DesktopWebViews.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Tells its view of navigations that the page starts by itself, before they happen.
class NavigationPage : public QWebEnginePage {
public:
    NavigationPage(QWebEngineProfile* profile, QObject* parent, std::function<void(const QUrl&)> changing)
        : QWebEnginePage(profile, parent), changing_(std::move(changing)) {}

protected:
    // Reports but never blocks: returning true lets each navigation go on. Typed navigations,
    // which is how Qt classes a load() from code, are left out, as are back and forward moves and
    // reloads. Link clicks, form posts and redirects are reported for the main frame, not for
    // inner frames.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (isMainFrame && type != NavigationTypeTyped && type != NavigationTypeBackForward
            && type != NavigationTypeReload && changing_)
            changing_(url);
        return true;
    }

private:
    std::function<void(const QUrl&)> changing_;
};

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

// Places the views again after the host window has taken its new size.
class ResizeWatch : public QObject {
public:
    explicit ResizeWatch(std::function<void()> relayout) : relayout_(std::move(relayout)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // An event filter sees the resize before the host has handled it, so the layout waits for
        // the next turn of the event loop. With this as the context, a watch replaced meanwhile
        // drops its timer call.
        if (e->type() == QEvent::Resize)
            QTimer::singleShot(0, this, [this] { relayout_(); });
        return false;
    }

private:
    std::function<void()> relayout_;
};

class DesktopWebView;

// The views, all on one off-the-record profile.
class EngineViews : public WebViews {
public:
    explicit EngineViews(std::function<QRect(const QRectF&)> toWindow) : toWindow_(std::move(toWindow)) {}
    ~EngineViews() override;
    std::shared_ptr<WebView> create(const QRectF& stageRect) override;
    std::shared_ptr<WebView> shown() const override;
    void setHostWindow(QWidget* host) override;
    QRect toWindow(const QRectF& r) const { return toWindow_(r); }

private:
    friend class DesktopWebView;
    std::function<QRect(const QRectF&)> toWindow_;
    QPointer<QWidget> host_;
    // Made by the first open() and shared by every page; it has to outlive them all, which the
    // destructor sees to by its order.
    std::unique_ptr<QWebEngineProfile> profile_;
    std::vector<std::weak_ptr<DesktopWebView>> views_;
    std::vector<QPointer<QWidget>> widgets_; // every view widget made, until it is deleted
    std::unique_ptr<QObject> resizeWatch_;
};

// One view: a widget on the host plus its page. It must be owned by a shared_ptr before open()
// runs, because open() takes weak_from_this(). After open(), owner_ is reached only while view_ is
// set, and the owner disposes of the views still held before it goes.
class DesktopWebView : public WebView, public std::enable_shared_from_this<DesktopWebView> {
public:
    DesktopWebView(EngineViews& owner, const QRectF& rect) : owner_(owner), rect_(rect) {}
    ~DesktopWebView() override { dispose(); }

    void open() {
        if (!owner_.profile_)
            owner_.profile_ = std::make_unique<QWebEngineProfile>();
        view_ = new QWebEngineView(owner_.host_.data());
        owner_.widgets_.erase(std::remove_if(owner_.widgets_.begin(), owner_.widgets_.end(),
                                             [](const QPointer<QWidget>& w) { return w.isNull(); }),
                              owner_.widgets_.end());
        owner_.widgets_.push_back(view_.data());
        std::weak_ptr<DesktopWebView> self = weak_from_this();
        // The page is a child of the view, so deleting the widget deletes it too. The callbacks
        // hold a weak pointer: a strong one would keep the view alive through its own page.
        auto* page = new NavigationPage(owner_.profile_.get(), view_, [self](const QUrl& url) {
            if (auto v = self.lock(); v && !v->disposed_ && v->onLocationChanging)
                v->onLocationChanging(url.toString());
        });
        view_->setPage(page);
        QObject::connect(page, &QWebEnginePage::loadingChanged, view_,
                         [self](const QWebEngineLoadingInfo& info) {
                             // Holding v for the whole notice keeps the object alive even if the
                             // callback drops its last owner. Started and stopped loads give no
                             // notice.
                             auto v = self.lock();
                             if (!v || v->disposed_)
                                 return;
                             if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && v->onLoaded)
                                 v->onLoaded();
                             else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && v->onFailed)
                                 v->onFailed();
                         });
        place();
        view_->show();
        view_->raise();
    }

    void place() {
        if (view_)
            view_->setGeometry(owner_.toWindow(rect_));
    }

    void load(const QString& address) override {
        if (!view_)
            return;
        const QUrl url(address);
        if (!isWebAddress(url)) {
            // Only web pages are shown here; anything else fails as a page that cannot load.
            std::weak_ptr<DesktopWebView> self = weak_from_this();
            // Deferred so that the failure arrives after load() has returned; the timer call is
            // dropped if the widget is deleted first.
            QTimer::singleShot(0, view_, [self] {
                if (auto v = self.lock(); v && !v->disposed_ && v->onFailed)
                    v->onFailed();
            });
            return;
        }
        view_->load(url);
    }
    bool canGoBack() const override { return view_ && view_->history()->canGoBack(); }
    bool canGoForward() const override { return view_ && view_->history()->canGoForward(); }
    void back() override {
        if (canGoBack())
            view_->back();
    }
    void forward() override {
        if (canGoForward())
            view_->forward();
    }
    void reload() override {
        if (view_)
            view_->reload();
    }
    void dispose() override {
        if (disposed_)
            return;
        // Set first, so that a notice raised by the steps below finds the view disposed and a
        // second call returns at once.
        disposed_ = true;
        if (view_) {
            view_->hide();
            view_->page()->disconnect();
            view_->deleteLater(); // may be called from one of the view's own notices
        }
        view_ = nullptr;
    }
    bool disposed() const override { return disposed_; }
    QString location() const override { return view_ ? view_->url().toString() : QString(); }
    QRectF viewPort() const override { return rect_; }
    void setViewPort(const QRectF& rect) override {
        rect_ = rect;
        place();
    }

    QWebEngineView* widget() const { return view_; }

private:
    EngineViews& owner_;
    QRectF rect_;
    QPointer<QWebEngineView> view_;
    bool disposed_ = false;
};

EngineViews::~EngineViews() {
    // Every page must be gone before the profile it uses, also the pages of views disposed
    // whose deferred deletion has not run yet.
    for (auto& weak : views_)
        if (auto v = weak.lock())
            v->dispose();
    // Deletes at once the widgets still waiting for deleteLater(); those already deleted read as
    // null, and deleting null does nothing.
    for (const QPointer<QWidget>& w : widgets_)
        delete w.data();
    profile_.reset();
}

// The returned pointer is the only strong one, so a caller that drops it disposes of the view.
std::shared_ptr<WebView> EngineViews::create(const QRectF& stageRect) {
    auto view = std::make_shared<DesktopWebView>(*this, stageRect);
    view->open();
    views_.erase(std::remove_if(views_.begin(), views_.end(), [](const auto& w) { return w.expired(); }),
                 views_.end());
    views_.push_back(view);
    return view;
}

std::shared_ptr<WebView> EngineViews::shown() const {
    // Newest first: with A then B made, B is shown, and A again once B is disposed.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if (auto v = it->lock(); v && !v->disposed())
            return v;
    return nullptr;
}

void EngineViews::setHostWindow(QWidget* host) {
    // The new watch below destroys the old one and its waiting timer calls, so the old host lets
    // go of the filter first.
    if (host_ && resizeWatch_)
        host_->removeEventFilter(resizeWatch_.get());
    host_ = host;
    resizeWatch_ = std::make_unique<ResizeWatch>([this] {
        for (auto& weak : views_)
            if (auto v = weak.lock())
                v->place();
    });
    if (host_)
        host_->installEventFilter(resizeWatch_.get());
}

} // namespace

} // namespace platform

// C linkage gives the symbol a plain name to look up at run time. The function is copied, so
// toWindow need only be good during the call; the caller owns the new object.
extern "C" Q_DECL_EXPORT platform::WebViews* dugby_web_engine_views(std::function<QRect(const QRectF&)>* toWindow) {
    return new platform::EngineViews(*toWindow);
}
