#pragma once
// The standings page: the standings table on a strip of two panels side by side, National
// League on the first and American League on the second, which a finger swipes between. The page
// reads and downloads nothing itself; every visit opens on the first panel.

#include "stage/Clip.h"
#include "stage/SwipePager.h"

#include <memory>

namespace feeds {

class Standings_105 : public stage::Clip {
public:
    static constexpr int kPanels = 2;

    const stage::SwipePager& pager() const { return pager_; }

protected:
    void setUp() override;

private:
    std::shared_ptr<stage::DisplayObject> _containerMLBst13; // the strip, holding the table
    stage::SwipePager pager_;
};

} // namespace feeds
