#pragma once
// The info page's back button, at the left of its band: a click leaves the info page the way the
// system's back action does, for the page it was opened from (RootTimeline::goBack). The info
// page has no frame set-up to wire a control, so the button wires itself.

#include "stage/Clip.h"

namespace shell {

class InfoBackButton : public stage::Clip {
public:
    static inline const QString kSymbol = QStringLiteral("InfoBackButton");

    // Click on the button.
    void goBack(stage::Event&);

protected:
    void setUp() override;
};

} // namespace shell
