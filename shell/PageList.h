#pragma once
// The page list `Content`: six controls that move the root timeline to a page, and the start-page
// marker `favFixtActive`, placed from the stored start-page file once per list. Its scroll page
// (Main) creates it; its set-up runs once, when the clip first shows its first frame.
//
// The controls act on a click only (a press and a release over the same control). The standings
// control `mlbstandings` also lights its highlight `hiLite` on a press and dims it on a release
// over it; a release elsewhere leaves it lit.

#include "stage/Clip.h"

namespace shell {

class TeamData;

class Content : public stage::Clip {
public:
    void mouseDownST(stage::Event& e);
    void mouseUpST(stage::Event& e);
    void GoToLAD(stage::Event& e);
    void GoToMLBst(stage::Event& e);
    void GoToLADpromo(stage::Event& e);
    void GoToMLBsc(stage::Event& e);
    void GoToNewssc(stage::Event& e);
    void GoToInfo(stage::Event& e);
    // Completion of the read of the stored start-page file.
    void onXMLFavBTNFile(const TeamData& startPage);

protected:
    void setUp() override;

private:
    void jump(int frame);
};

} // namespace shell
