#pragma once
// The photo page's label clip: its two designed labels, `reset` and `cityName`, take the club's
// away colour from the stored team data file when the clip is built; their texts stay as
// designed.

#include "stage/Clip.h"

namespace shell {
class TeamData;
}

namespace photo {

class CameraAction_109 : public stage::Clip {
public:
    static inline const QString kSymbol = QStringLiteral("CameraAction_109");

    // Completion of the read of the team data file.
    void onXMLFileCity(const shell::TeamData& data);

protected:
    void setUp() override;
};

} // namespace photo
