/*
 * Builds the settings from compile-time macros, then overwrites in place only the server addresses
 * that a command line names, so every other field keeps its earlier value.
 */
#include "platform/Settings.h"

namespace platform {

// QStringLiteral needs each text macro to expand to a string literal; the adverts macro must
// convert to bool.
Settings Settings::defaults() {
    Settings s;
    s.contentServer = QStringLiteral(DUGBY_CONTENT_SERVER);
    s.standingsService = QStringLiteral(DUGBY_STANDINGS_SERVICE);
    s.weatherService = QStringLiteral(DUGBY_WEATHER_SERVICE);
    s.weatherNamespace = QStringLiteral(DUGBY_WEATHER_NAMESPACE);
    s.advertUnitBanner = QStringLiteral(DUGBY_ADVERT_UNIT_BANNER);
    s.advertUnitInterstitial = QStringLiteral(DUGBY_ADVERT_UNIT_INTERSTITIAL);
    s.advertsSupported = DUGBY_ADVERTS_SUPPORTED;
    s.feedbackAddress = QStringLiteral(DUGBY_FEEDBACK_ADDRESS);
    s.makerSocialPage1 = QStringLiteral(DUGBY_MAKER_SOCIAL_PAGE_1);
    s.makerSocialPage2 = QStringLiteral(DUGBY_MAKER_SOCIAL_PAGE_2);
    s.makerWebsite = QStringLiteral(DUGBY_MAKER_WEBSITE);
    s.storePackage = QStringLiteral(DUGBY_STORE_PACKAGE);
    s.storePage1 = QStringLiteral(DUGBY_STORE_PAGE_1);
    s.storePage2 = QStringLiteral(DUGBY_STORE_PAGE_2);
    s.storePage3 = QStringLiteral(DUGBY_STORE_PAGE_3);
    return s;
}

void Settings::applyArguments(const QStringList& args) {
    const std::pair<QString, QString Settings::*> options[] = {
        {QStringLiteral("--content-server"), &Settings::contentServer},
        {QStringLiteral("--standings-service"), &Settings::standingsService},
        {QStringLiteral("--weather-service"), &Settings::weatherService},
    };
    // A repeated option's last value wins.
    for (int i = 0; i < args.size(); ++i) {
        for (const auto& [option, field] : options) {
            QString value;
            // The next argument is taken as the value whatever it looks like; an option standing
            // last without one changes nothing.
            if (args[i] == option && i + 1 < args.size())
                value = args[++i];
            else if (args[i].startsWith(option + '='))
                value = args[i].mid(option.size() + 1);
            else
                continue;
            while (value.endsWith('/'))
                value.chop(1);
            this->*field = value;
            // After ++i, args[i] is the value, which the remaining options must not be matched
            // against.
            break;
        }
    }
}

} // namespace platform
