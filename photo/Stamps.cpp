#include "photo/Stamps.h"

#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/TextField.h"

namespace photo {

void StampOverlay::setUp() {
    // The read may complete after the stamp is gone (its booth was rebuilt meanwhile).
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData, [weak](const shell::TeamData& data) {
        if (const auto self = std::static_pointer_cast<StampOverlay>(weak.lock()))
            self->onXMLFileCity(data);
    });
}

void StampOverlay::onXMLFileCity(const shell::TeamData& data) {
    if (const auto city = child<stage::TextField>(QStringLiteral("cityNamePhoto"))) {
        city->setText(data.text(u"Info/teamCity"));
        city->setTextColor(data.colour(u"Info/awayColor"));
    }
}

} // namespace photo
