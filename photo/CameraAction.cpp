/*
 * Gives two designed labels a colour from the stored team file: setUp starts the read, and its
 * completion hands the data to onXMLFileCity.
 */
#include "photo/CameraAction.h"

#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/TextField.h"

namespace photo {

void CameraAction_109::setUp() {
    // Held weakly, as the read may complete after the clip is gone.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData, [weak](const shell::TeamData& data) {
        if (const auto self = std::static_pointer_cast<CameraAction_109>(weak.lock()))
            self->onXMLFileCity(data);
    });
}

void CameraAction_109::onXMLFileCity(const shell::TeamData& data) {
    const quint32 colour = data.colour(u"Info/awayColor");
    for (const char* name : {"reset", "cityName"})
        if (const auto label = child<stage::TextField>(QString::fromLatin1(name)))
            label->setTextColor(colour);
}

} // namespace photo
