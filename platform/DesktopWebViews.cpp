/*
 * Hands out web views from an engine loaded out of a module on first use, or views whose loads
 * fail where the module gives no entry. create() triggers the loading through engine(), while
 * shown() and setHostWindow() use the engine only once it is there. The host window and the
 * mapping are kept here, so they can be set before or after that.
 */
#include "platform/DesktopWebViews.h"

#include "platform/Modules.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

namespace platform {

void prepareWebEngine() {
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine needs it before the application object exists; it asks for no link to it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

namespace {

// A view of a build without the web engine module: each load fails, as a page that cannot load.
class FailingView : public WebView, public std::enable_shared_from_this<FailingView> {
public:
    explicit FailingView(const QRectF& rect) : rect_(rect) {}
    void load(const QString&) override {
        // Held weakly, since the view may be released before the timer fires. Failing from the
        // event loop lets the caller set onFailed after load() returns.
        std::weak_ptr<FailingView> self = weak_from_this();
        QTimer::singleShot(0, [self] {
            if (auto v = self.lock(); v && !v->disposed_ && v->onFailed)
                v->onFailed();
        });
    }
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void back() override {}
    void forward() override {}
    void reload() override {}
    void dispose() override { disposed_ = true; }
    bool disposed() const override { return disposed_; }
    QString location() const override { return {}; }
    QRectF viewPort() const override { return rect_; }
    void setViewPort(const QRectF& rect) override { rect_ = rect; }

private:
    QRectF rect_;
    bool disposed_ = false;
};

} // namespace

DesktopWebViews::DesktopWebViews() = default;

DesktopWebViews::~DesktopWebViews() = default;

WebViews* DesktopWebViews::engine() {
    if (!engine_) {
        if (const auto entry = reinterpret_cast<Entry>(moduleFunction(kModule, kEntry))) {
            // Reads the mapping at each call, so a later setMapping needs no word to the engine.
            std::function<QRect(const QRectF&)> toWindow = [this](const QRectF& r) { return this->toWindow(r); };
            engine_.reset(entry(&toWindow));
            // Passes on a host that was set before the engine existed.
            engine_->setHostWindow(host_);
        }
    }
    return engine_.get();
}

std::shared_ptr<WebView> DesktopWebViews::create(const QRectF& stageRect) {
    if (WebViews* views = engine())
        return views->create(stageRect);
    auto view = std::make_shared<FailingView>(stageRect);
    failed_ = view;
    return view;
}

// Without an engine, the last failing view counts as shown until it is disposed or its owners let
// it go.
std::shared_ptr<WebView> DesktopWebViews::shown() const {
    if (engine_)
        return engine_->shown();
    auto failed = failed_.lock();
    return failed && !failed->disposed() ? failed : nullptr;
}

void DesktopWebViews::setHostWindow(QWidget* host) {
    host_ = host;
    if (engine_)
        engine_->setHostWindow(host);
}

void DesktopWebViews::setMapping(std::function<QRect(const QRectF&)> stageToWindow) {
    mapping_ = std::move(stageToWindow);
}

QRect DesktopWebViews::toWindow(const QRectF& r) const {
    if (mapping_)
        return mapping_(r);
    double scale = 1;
    QPointF origin;
    if (stage::Runtime::exists()) {
        const stage::Stage& s = stage::Runtime::current().stage();
        scale = s.scale();
        origin = s.stageOrigin();
    }
    // With scale 2 and origin (10, 20), the rectangle (5, 5, 100, 50) becomes (20, 30, 200, 100).
    const QPointF topLeft = origin + r.topLeft() * scale;
    return QRect(qRound(topLeft.x()), qRound(topLeft.y()), qRound(r.width() * scale), qRound(r.height() * scale));
}

} // namespace platform
