#pragma once
// The stamp overlays that the photo booth lays over a photo when it saves it: two styles, each
// drawn once for landscape pictures (960 x 640) and once for portrait ones (640 x 960). Each
// carries the followed club's city in its city line `cityNamePhoto`, in the club's away colour,
// filled from the stored team data file when the stamp is built, whether it is shown or not.
// The four differ only in their art.

#include "stage/Clip.h"

namespace shell {
class TeamData;
}

namespace photo {

class StampOverlay : public stage::Clip {
public:
    // Completion of the read of the team data file: the city line's text and colour.
    void onXMLFileCity(const shell::TeamData& data);

protected:
    void setUp() override;
};

// First style, landscape.
class StampMc : public StampOverlay {};
// First style, portrait.
class StampMcPor : public StampOverlay {};
// Second style, landscape.
class StampLAL : public StampOverlay {};
// Second style, portrait.
class StampLALpor : public StampOverlay {};

} // namespace photo
