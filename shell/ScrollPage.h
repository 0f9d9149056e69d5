#pragma once
// The scroll pages: designed clips that show one content clip through a touch-scroll container.
// Every member is this one class with its own values (content class, mask height, stick-touch,
// whether it follows screen resizes, wheel speed, bitmap mode).
//
// Each time a member is put on the screen it runs start(): the first time it creates the
// container and one content clip (by class name, from the symbol library), and every time it
// gives the container all its settings again, the content first and the hold area last, puts
// the container on top of the member's designed parts (a container already there only moves up)
// and sizes the mask (onResize). A member that follows resizes listens for the stage's resize
// notice from its construction until it is destroyed, also while off the screen; a resize before
// the first set-up changes nothing.

#include "stage/Clip.h"
#include "stage/TouchScroll.h"

#include <QString>

namespace stage {
class Stage;
}

namespace shell {

struct ScrollPageValues {
    QString contentClass;
    double maskHeight;
    bool stickTouch;
    bool followsResizes;
    double wheelSpeed = 2;
    stage::TouchScroll::BitmapMode bitmapMode = stage::TouchScroll::BitmapMode::Normal;
};

class ScrollPage : public stage::Clip {
public:
    static constexpr double kMaskWidth = 640;
    // The settings every member gives its container.
    static constexpr double kHoldArea = 7;
    static constexpr double kScrollSpace = 0;
    static constexpr int kAnimationInterval = 1;
    static constexpr double kLessBlurSpeed = 15;

    explicit ScrollPage(ScrollPageValues values);
    ~ScrollPage() override;

    const ScrollPageValues& values() const { return values_; }

    // The set-up run on every notice of being put on the screen: setScroller, then onResize.
    void start();
    void setScroller();
    // Sizes the mask and places the container at (0, 0); nothing before the first set-up.
    void onResize();

    // Null until the first set-up.
    const stage::TouchScrollPtr& scroller() const { return _scroller; }
    const stage::DisplayObjectPtr& content() const { return _content; }

private:
    ScrollPageValues values_;
    stage::TouchScrollPtr _scroller;
    stage::DisplayObjectPtr _content;
    std::weak_ptr<stage::DisplayObject> resizeStage_; // the stage whose resizes it follows
    stage::Stage* resizeStageRaw_ = nullptr;
};

// The info page's scroll page, over `mapContent`.
class Info : public ScrollPage {
public:
    Info();
};

// The top-level scroll page over the page list `Content` (not the news page's class).
class Main : public ScrollPage {
public:
    Main();
};

// The scroll page over the more-apps list `Content2`; it does not follow resizes.
class Main2nd : public ScrollPage {
public:
    Main2nd();
};

} // namespace shell

namespace stage {
class SymbolLibrary;
}

namespace shell {

// Binds the scroll pages Info, Main and Main2nd and the two lists Content and Content2 to their
// symbols.
void registerListClasses(stage::SymbolLibrary& symbols);

} // namespace shell
