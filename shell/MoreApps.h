#pragma once
// The more-apps list `Content2`: three controls that each open the store page of one of the
// maker's other apps (settings storePage1 to storePage3) through the system, on a click. The
// root timeline does not move. Its scroll page (Main2nd) creates it.

#include "stage/Clip.h"

namespace platform {
struct Settings;
}

namespace shell {

class Content2 : public stage::Clip {
public:
    void Link1(stage::Event& e);
    void Link2(stage::Event& e);
    void Link3(stage::Event& e);

protected:
    void setUp() override;

private:
    static void open(QString platform::Settings::*page);
};

} // namespace shell
