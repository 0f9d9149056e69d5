#pragma once
// Web views of this desktop build: a QWebEngineView is a child widget of the host window,
// placed at the stage rectangle mapped to window pixels by the stage's scale and origin (one
// unit to one pixel where no stage runtime exists), and placed again when the window resizes.
// The views share one off-the-record profile, so nothing of a page is kept on disk.

#include "platform/WebViews.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QWebEngineProfile;

namespace platform {

class DesktopWebView;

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

private:
    friend class DesktopWebView;
    QPointer<QWidget> host_;
    std::function<QRect(const QRectF&)> mapping_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::vector<std::weak_ptr<DesktopWebView>> views_;
    std::vector<QPointer<QWidget>> widgets_; // every view widget made, until it is deleted
    std::unique_ptr<QObject> resizeWatch_;
};

} // namespace platform
