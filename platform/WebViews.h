#pragma once
// Native web views placed over the host window in a rectangle given in stage units.

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

class WebView {
public:
    virtual ~WebView() = default;

    virtual void load(const QString& url) = 0;
    // Back and forward act only where the history has a page in that direction.
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    // Takes the view off the screen and drops it; every later call does nothing and no notice
    // comes any more.
    virtual void dispose() = 0;
    virtual bool disposed() const = 0;

    virtual QString location() const = 0;
    virtual QRectF viewPort() const = 0; // stage units
    virtual void setViewPort(const QRectF& stageRect) = 0;

    // Notices. Location changing comes before a navigation that the page itself starts (a link
    // followed, a form, a script, a redirect) and the view then goes on to the new location;
    // load(), back(), forward() and reload() give none. Loaded and failed come at the end of
    // each load of the main page.
    std::function<void(const QString& newLocation)> onLocationChanging;
    std::function<void()> onLoaded;
    std::function<void()> onFailed;
};

class WebViews {
public:
    virtual ~WebViews() = default;

    // A view on the screen in stageRect, empty until load().
    virtual std::shared_ptr<WebView> create(const QRectF& stageRect) = 0;
    // The view on the screen now: the last one created that has not been disposed, if any.
    virtual std::shared_ptr<WebView> shown() const = 0;
    // The window the views are placed over (the desktop views need it; doubles ignore it).
    virtual void setHostWindow(QWidget*) {}
};

// Must run before the QApplication is made (the app's main and the test main call it first):
// Chromium's sandbox cannot run as root, so only then is it turned off.
void prepareWebEngine();

} // namespace platform
