#pragma once
// The page list's standings control: the wins and losses of one fixed club entry of
// MLBstandings.xml (NL/West/LADstandings), the same whatever club the app follows. The page list
// handles every touch on it and lights its highlight `hiLite`; the button only fills its counts.

#include "stage/Clip.h"

#include <QString>

namespace feeds {

class StandingsBTN_145 : public stage::Clip {
public:
    // Completion of the download of MLBstandings.xml: the two counts.
    void onXMLFileLoaded(const QString& text);

protected:
    void setUp() override;
};

} // namespace feeds
