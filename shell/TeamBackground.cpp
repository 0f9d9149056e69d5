#include "shell/TeamBackground.h"

#include "shell/StoredFiles.h"
#include "shell/TeamData.h"

namespace shell {

void TeamBackground::onFrameEntered(int frame) {
    Clip::onFrameEntered(frame);
    if (frame != 1)
        return;
    std::weak_ptr<stage::DisplayObject> weak = weak_from_this();
    // An empty stored file tints `mc` black, as a file without the colour does.
    files::readDocument(
        platform::Folder::Storage, files::kTeamData,
        [weak](const TeamData& doc) {
            if (const auto self = weak.lock())
                static_cast<TeamBackground*>(self.get())->onXMLFileColor(doc);
        },
        files::EmptyFile::IsEmptyDocument);
}

void TeamBackground::onXMLFileColor(const TeamData& teamData) {
    const auto mc = childByName(QStringLiteral("mc"));
    if (!mc)
        return;
    mc->setColorTransform(stage::ColorTransform::fromColor(teamData.colour(colourElement_)));
    // The transform is given whole, so it also takes the place of any opacity the design gave
    // `mc`: this runtime keeps opacity apart from the colour transform, so it is reset here.
    mc->setAlpha(1);
}

} // namespace shell
