#include "feeds/promos/PromoPage.h"

#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/TextField.h"

namespace feeds {

void PROMO_101::setUp() {
    cityName = child<stage::TextField>(QStringLiteral("cityName"));
    // The read may complete after the page is gone (the root left its frame meanwhile).
    std::weak_ptr<DisplayObject> self = weak_from_this();
    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData, [self](const shell::TeamData& data) {
        if (auto me = self.lock())
            static_cast<PROMO_101*>(me.get())->onXMLFileCity(data);
    });
}

void PROMO_101::onXMLFileCity(const shell::TeamData& data) {
    if (cityName)
        cityName->setTextColor(data.colour(u"Info/awayColor"));
}

} // namespace feeds
