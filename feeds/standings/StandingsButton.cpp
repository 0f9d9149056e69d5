/*
 * Starts one download at set-up and, when its text arrives, copies two counts from the parsed XML
 * into two text fields. Nothing is stored between the steps: the fields keep the text they had if
 * a service is absent or the text does not parse.
 */
#include "feeds/standings/StandingsButton.h"

#include "platform/Http.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "shell/TeamData.h"
#include "stage/TextField.h"

namespace feeds {

void StandingsBTN_145::setUp() {
    const platform::Services& services = platform::Services::current();
    if (services.http && services.settings) {
        // The list may be gone when the file arrives.
        std::weak_ptr<DisplayObject> self = weak_from_this();
        services.http->getText(services.settings->contentServer + QStringLiteral("/assets/MLBstandings.xml"),
                               [self](const QString& text) {
                                   // lock() gives null once the button is gone, and the completion
                                   // then does nothing.
                                   if (auto me = std::static_pointer_cast<StandingsBTN_145>(self.lock()))
                                       me->onXMLFileLoaded(text);
                               },
                               platform::Http::Kind::Feed);
    }
    stop();
}

void StandingsBTN_145::onXMLFileLoaded(const QString& text) {
    const auto doc = shell::TeamData::parse(text);
    if (!doc)
        return;
    // Either field may be absent from the symbol; the other is still filled.
    if (auto wins = child<stage::TextField>(QStringLiteral("LADwins")))
        wins->setText(doc->text(u"NL/West/LADstandings/Wins"));
    if (auto loss = child<stage::TextField>(QStringLiteral("LADloss")))
        loss->setText(doc->text(u"NL/West/LADstandings/Loss"));
}

} // namespace feeds
