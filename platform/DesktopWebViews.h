#pragma once
// Web views of this desktop build: a QWebEngineView is a child widget of the host window,
// placed at the stage rectangle mapped to window pixels by the stage's scale and origin (one
// unit to one pixel where no stage runtime exists), and placed again when the window resizes.
// The views share one off-the-record profile, so nothing of a page is kept on disk.
//
// The web engine and all it pulls in (Qt Quick, Qml, Chromium) are linked only when the first
// view is made: the views live in the module dugby-webengine (modules/WebEngineViews.cpp).
// Where that module cannot be loaded, every view fails its loads.

#include "platform/WebViews.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform {

class DesktopWebViews : public WebViews {
public:
    DesktopWebViews();
    ~DesktopWebViews() override;

    std::shared_ptr<WebView> create(const QRectF& stageRect) override;
    std::shared_ptr<WebView> shown() const override;
    void setHostWindow(QWidget* host) override;
    QWidget* hostWindow() const { return host_; }

    // Maps a stage rectangle to window pixels; the default asks the stage runtime.
    void setMapping(std::function<QRect(const QRectF&)> stageToWindow);
    QRect toWindow(const QRectF& stageRect) const;

    // The module's entry: views that place themselves by toWindow.
    static constexpr const char* kModule = "dugby-webengine";
    static constexpr const char* kEntry = "dugby_web_engine_views";
    using Entry = WebViews* (*)(std::function<QRect(const QRectF&)>* toWindow);

private:
    WebViews* engine();

    QPointer<QWidget> host_;
    std::function<QRect(const QRectF&)> mapping_;
    std::unique_ptr<WebViews> engine_;
    std::weak_ptr<WebView> failed_; // the last view made without the module
};

} // namespace platform
