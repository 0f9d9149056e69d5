#pragma once
// The promotions list: fetches the one promotions file of the content server when it is first
// put on the stage, builds one row per promotion (ItemPromoLAD, grown to its description) and
// shows them edge to edge in an inertial scroller. A press on a row's read button opens the
// promotion's link in the system browser at once, also when the same touch then drags the list.
//
// Putting the list on the stage sets the app's display rate to 31 frames a second, for the rest
// of the run.

#include "feeds/promos/Promotions.h"
#include "stage/Clip.h"

#include <memory>
#include <vector>

namespace feeds {

class IphoneScroller;

class Team1 : public stage::Clip {
public:
    static constexpr double kFrameRate = 31;
    static constexpr double kViewHeight = 996;
    static constexpr double kHolderY = 30;  // the rows start this far down and glide up into place
    static constexpr double kScrollerY = 110;
    static inline const QString kPath = QStringLiteral("/assets/promo/verazav.xml");
    static inline const QString kCannotLoad = QStringLiteral("Impossible to load request document.");

    Team1();

    // The steps, in the order they run.
    void init();
    void loadXML();
    void completeXMLHandler(const QString& text);
    void createHolders();
    void createItems();
    void positionItems();
    void goWebPage(int index);

    const QString& xmlUrl() const { return XML_URL; }
    const std::vector<Promotion>& promotions() const { return news_array; }
    const std::vector<std::shared_ptr<stage::Clip>>& rows() const { return items_array; }
    const std::shared_ptr<stage::Clip>& holder() const { return holder_mc; }
    const std::shared_ptr<IphoneScroller>& scroller() const { return scroller_mc; }

protected:
    void setUp() override;
    void onStageChanged(bool nowOnStage) override;

private:
    // Fits one row to its texts: the date's and description's heights, then the background, the
    // description block and the read button from them.
    static void layoutRow(stage::Clip& row);

    const QString XML_URL;
    bool initDone_ = false;
    std::shared_ptr<stage::DisplayObject> layout_mc;
    std::shared_ptr<stage::Clip> holder_mc;
    std::shared_ptr<IphoneScroller> scroller_mc;
    std::vector<Promotion> news_array;
    std::vector<std::shared_ptr<stage::Clip>> items_array;
};

} // namespace feeds
