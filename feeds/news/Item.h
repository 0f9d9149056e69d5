#pragma once
// One news row: the item's title and description (a text subset of HTML), its date, a picture
// holder `img_mc`, a background `bg_mc` left as designed, and the read area `read_mc` whose click
// opens the article. The title and description take no presses and no wheel turns, so that
// presses on them reach the row and the pane that scrolls it.

#include "stage/Clip.h"

namespace stage {
class TextField;
}

namespace feeds {

struct FeedItem;

class Item : public stage::Clip {
public:
    Item();

    // Fills the texts from the item; nothing else changes.
    void show(const FeedItem& item);

    std::shared_ptr<stage::TextField> title_txt() const;
    std::shared_ptr<stage::TextField> desc_txt() const;
    std::shared_ptr<stage::TextField> date_txt() const;
    std::shared_ptr<stage::Clip> img_mc() const;
    std::shared_ptr<stage::DisplayObject> read_mc() const;

private:
    bool shown_ = false;
};

} // namespace feeds
