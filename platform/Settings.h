#pragma once
// The app's settings, fixed when it is built (CMake cache variables, cmake/settings.cmake). The
// three server addresses can be given again on the command line for a run, so that tests and the
// demo point the app at their own servers.

#include <QString>
#include <QStringList>

namespace platform {

struct Settings {
    QString contentServer;          // scheme and host (and port) of the content server
    QString standingsService;       // serves /mlb/standings.json
    QString weatherService;         // serves /forecastrss/<code>_f.xml
    QString weatherNamespace;       // URI of the weather feed's namespace
    QString advertUnitBanner;       // the first advert unit, given at initialisation
    QString advertUnitInterstitial; // the second, given with every interstitial load
    bool advertsSupported = true;
    QString feedbackAddress;        // the feedback e-mail's recipient
    QString makerSocialPage1;       // the maker's page opened by the menu's `twitter` button
    QString makerSocialPage2;       // the maker's page opened by the menu's `fb` button
    QString makerWebsite;
    QString storePackage;           // app package identifier of the menu's store link
    QString storePage1, storePage2, storePage3; // the more-apps list's store pages

    // The values fixed at build time.
    static Settings defaults();

    // Takes --content-server URL, --standings-service URL and --weather-service URL (also as
    // --option=URL) from a command line; other arguments are left to their readers. A trailing
    // slash is dropped, so that a path can be appended.
    void applyArguments(const QStringList& arguments);
};

} // namespace platform
