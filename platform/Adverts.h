#pragma once
// The mobile advertising service: a support test, initialisation with an advert unit
// identifier, a smart-size banner docked at the bottom centre that is shown or hidden, and an
// interstitial loaded ahead with its own identifier and shown later. Nothing is reported back.
// Where the service is not supported, every operation but the support test does nothing.

#include <QPointF>
#include <QRect>
#include <QString>

class QPainter;

namespace platform {

class Adverts {
public:
    virtual ~Adverts() = default;

    virtual bool supported() const = 0;
    virtual void init(const QString& advertUnitId) = 0;
    // Creates the banner, smart size, centred and docked at the bottom of the screen, and shows
    // it. It lives until the app ends; only its visibility changes. Once is enough: a second
    // call keeps the one banner.
    virtual void createBanner() = 0;
    virtual void setBannerVisible(bool visible) = 0;
    // Loads an interstitial to be shown later (or as soon as it has loaded).
    virtual void loadInterstitial(const QString& advertUnitId, bool showWhenLoaded = false) = 0;
    // Shows the loaded interstitial, if one is loaded and not yet shown.
    virtual void showInterstitial() = 0;

    // What a dump reports.
    virtual bool bannerCreated() const = 0;
    virtual bool bannerVisible() const = 0;       // created and not hidden
    virtual int interstitialLoads() const = 0;    // loads asked of a supported service
    virtual int interstitialShows() const = 0;    // interstitials put on the screen
    virtual bool interstitialShowing() const = 0; // one is on the screen now

    // Hooks for the host window, in window pixels: draw the adverts over the stage, and offer a
    // tap to them first (true when an advert took it: a tap on the banner, or any tap while an
    // interstitial shows, which dismisses it).
    virtual void paint(QPainter& painter, const QRect& screen) const;
    virtual bool tap(QPointF point, const QRect& screen);
};

// The stand-in of this desktop build, where no advert network can be reached: it loads at once
// and draws a plain banner strip and a plain interstitial card. Constructed as not supported,
// it does nothing at all.
class DesktopAdverts : public Adverts {
public:
    explicit DesktopAdverts(bool supported = true) : supported_(supported) {}

    bool supported() const override { return supported_; }
    void init(const QString& advertUnitId) override;
    void createBanner() override;
    void setBannerVisible(bool visible) override;
    void loadInterstitial(const QString& advertUnitId, bool showWhenLoaded = false) override;
    void showInterstitial() override;

    bool bannerCreated() const override { return created_; }
    bool bannerVisible() const override { return created_ && visible_; }
    int interstitialLoads() const override { return loads_; }
    int interstitialShows() const override { return shows_; }
    bool interstitialShowing() const override { return showing_; }

    void paint(QPainter& painter, const QRect& screen) const override;
    bool tap(QPointF point, const QRect& screen) override;

    QString unitId() const { return unitId_; }

    // The banner's rectangle on a screen: the whole width, and the height of a smart banner for
    // the screen's height in device-independent pixels (32 up to 400, 50 up to 720, else 90).
    static QRect bannerRect(const QRect& screen);

private:
    bool supported_;
    QString unitId_;
    bool created_ = false, visible_ = false;
    bool loaded_ = false, showing_ = false;
    int loads_ = 0, shows_ = 0;
};

} // namespace platform
