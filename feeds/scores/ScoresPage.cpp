#include "feeds/scores/ScoresPage.h"

#include "feeds/ui/KineticScrollArea.h"
#include "platform/Http.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/TextField.h"

#include <cmath>

namespace feeds::scores {

void mcMLBscores_94::setUp() {
    mlbClosedSign = childByName(QStringLiteral("mlbClosedSign"));
    cityName = child<stage::TextField>(QStringLiteral("cityName"));
    greenAreaScores = child<KineticScrollArea>(QStringLiteral("greenAreaScores"));
    if (greenAreaScores) {
        try {
            greenAreaScores->setType(KineticScrollArea::VERTICAL);
            greenAreaScores->setItem(QStringLiteral("vertical"));
        } catch (const ArgumentError&) {
            // A layout without its list: the area stays idle and the page shows what it has.
        }
    }

    // Both completions may come after the page is gone (the root left its frame meanwhile).
    std::weak_ptr<DisplayObject> self = weak_from_this();
    auto page = [self] { return std::static_pointer_cast<mcMLBscores_94>(self.lock()); };
    const auto& services = platform::Services::current();
    if (services.http && services.settings)
        services.http->getText(services.settings->contentServer + kSportsDataPath, [page](const QString& text) {
            if (auto me = page())
                me->mlbclosedXML(text);
        }, platform::Http::Kind::Feed);
    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData,
                               [page](const shell::TeamData& data) {
                                   if (auto me = page())
                                       me->onXMLFileCity(data);
                               });
}

void mcMLBscores_94::mlbclosedXML(const QString& text) {
    const auto doc = shell::TeamData::parse(text);
    if (!doc || !mlbClosedSign)
        return;
    const auto x = doc->number(u"mlbOffSeason", u"XPOSITION");
    const auto y = doc->number(u"mlbOffSeason", u"YPOSITION");
    // A coordinate that is no number names no place: the sign stays where it is.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y))
        return;
    mlbClosedSign->setPosition(*x, *y);
}

void mcMLBscores_94::onXMLFileCity(const shell::TeamData& data) {
    if (cityName)
        cityName->setTextColor(data.colour(u"Info/awayColor"));
}

} // namespace feeds::scores
