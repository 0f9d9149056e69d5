/*
 * Names the bar's labels and buttons and colours the labels from the stored team data. setUp()
 * starts the read, and its completion hands the parsed data to onXMLFileCity(), which does the
 * colouring.
 */
#include "schedule/MonthBar.h"

#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/TextField.h"

namespace schedule {

const std::array<QString, 6>& bottombar_33::labelNames() {
    static const std::array<QString, 6> names = {QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                                 QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep")};
    return names;
}

// Same order as labelNames(), so one index serves both lists. With no March here, index 0 (aprBTN)
// corresponds to panel 1 of the month strip.
const std::array<QString, 6>& bottombar_33::buttonNames() {
    static const std::array<QString, 6> names = {QStringLiteral("aprBTN"), QStringLiteral("mayBTN"),
                                                 QStringLiteral("junBTN"), QStringLiteral("julBTN"),
                                                 QStringLiteral("augBTN"), QStringLiteral("sepBTN")};
    return names;
}

void bottombar_33::setUp() {
    // The read may complete after the bar is gone (its page was left meanwhile).
    std::weak_ptr<DisplayObject> self = weak_from_this();
    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData,
                               [self](const shell::TeamData& data) {
                                   // The locked pointer keeps the bar alive during the call; if
                                   // the bar is gone, the data is dropped.
                                   if (auto me = std::static_pointer_cast<bottombar_33>(self.lock()))
                                       me->onXMLFileCity(data);
                               });
}

void bottombar_33::onXMLFileCity(const shell::TeamData& data) {
    const quint32 colour = data.colour(u"Info/awayColor");
    // A label missing from the design is skipped.
    for (const QString& name : labelNames())
        if (auto label = child<stage::TextField>(name))
            label->setTextColor(colour);
}

} // namespace schedule
