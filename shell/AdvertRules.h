#pragma once
// When the root timeline asks the advertising service for what: the start-up set-up, the banner's
// visibility on entering each root frame and with each panel, and the interstitial loads of the
// transit frame. Nothing waits for an advert and nothing it reports is read. Only the start-up
// asks whether the service is supported; every other call is made all the same and the service
// ignores it where it is not supported.

#include <QString>

#include <memory>

namespace platform {
class Adverts;
}

namespace shell {

class AdvertRules {
public:
    enum class Banner { Untouched, Shown, Hidden };

    // One row of the banner table: on entering the frame, on opening its panel, on closing it.
    struct Row {
        Banner entering, opening, closing;
    };
    // Frames outside 1 to 10 touch nothing.
    static Row row(int frame);

    // Through the installed services and the advert units of the settings.
    AdvertRules();
    AdvertRules(std::shared_ptr<platform::Adverts> adverts, QString initUnit, QString interstitialUnit);

    // Start-up: where supported, initialise with the first unit, load an interstitial with the
    // second (not shown) and create the banner; then hide the banner in every case.
    void setUpAtStartUp();
    void enteringFrame(int frame);
    void panelOpened(int frame);
    void panelClosed(int frame);
    // An interstitial with the second unit, not shown when it has loaded.
    void loadInterstitial();

private:
    void apply(Banner b);

    std::shared_ptr<platform::Adverts> adverts_;
    QString initUnit_;
    QString interstitialUnit_;
};

} // namespace shell
