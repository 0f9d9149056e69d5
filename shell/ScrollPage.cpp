/*
 * Wraps one clip from the symbol library in a touch-scroll container and keeps its settings and
 * mask in force. Being added to the stage drives start(), while the stage's resize notice goes
 * straight to onResize(). The concrete pages differ only in the values they hand the constructor,
 * and registerListClasses ties them to symbol names for the library.
 */
#include "shell/ScrollPage.h"

#include "shell/MoreApps.h"
#include "shell/PageList.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"

namespace shell {

ScrollPage::ScrollPage(ScrollPageValues values) : values_(std::move(values)) {
    // The resize notice is heard from construction on, so a page built off the screen follows
    // resizes too; the stage must exist by then.
    if (values_.followsResizes && stage::Runtime::exists()) {
        // The weak pointer only tells whether the stage still lives; the raw one makes the
        // destructor's call, as the weak one is held as a plain DisplayObject.
        auto s = stage::Runtime::current().stagePtr();
        resizeStage_ = s;
        resizeStageRaw_ = s.get();
        s->addListener(stage::EventType::Resize, {this, "onResize"}, [this](stage::Event&) { onResize(); });
    }
    addListener(stage::EventType::AddedToStage, {this, "start"}, [this](stage::Event&) { start(); });
}

ScrollPage::~ScrollPage() {
    // The listener captures this page, so it must go before the page does. A page that follows no
    // resizes has an empty weak pointer, which counts as expired, so its null raw pointer is not
    // used.
    if (!resizeStage_.expired()) resizeStageRaw_->removeListener(stage::EventType::Resize, {this, "onResize"});
}

void ScrollPage::start() {
    setScroller();
    onResize();
}

void ScrollPage::setScroller() {
    using stage::TouchScroll;
    if (!_scroller) {
        _scroller = std::make_shared<TouchScroll>();
        _scroller->setName(QStringLiteral("_scroller"));
        if (stage::Runtime::exists()) _content = stage::Runtime::current().symbols().create(values_.contentClass);
        if (_content) _content->setName(QStringLiteral("_content"));
    }
    TouchScroll& s = *_scroller;
    s.setContent(_content);
    s.setVirtualBackground(true);
    s.setOrientation(TouchScroll::Orientation::Vertical);
    s.setEasing(stage::Transition::StrongOut);
    s.setScrollSpace(kScrollSpace);
    s.setAnimationInterval(kAnimationInterval);
    s.setBlurEffect(false);
    s.setLessBlurSpeed(kLessBlurSpeed);
    // start() runs on each return to the screen, so a page left half scrolled is set back to its
    // top.
    s.setVerticalScrollPercent(0);
    s.setHorizontalScrollPercent(0);
    s.setMouseWheelSpeed(values_.wheelSpeed);
    s.setMouseScrolling(false);
    s.setTouchScrolling(true);
    s.setBitmapMode(values_.bitmapMode);
    s.setStickTouch(values_.stickTouch);
    s.setHoldArea(kHoldArea);
    addChild(_scroller);
}

void ScrollPage::onResize() {
    if (!_scroller) return;
    // Neither size comes from the stage: for Info a resize gives 640 by 840 again.
    _scroller->setMaskWidth(kMaskWidth);
    _scroller->setMaskHeight(values_.maskHeight);
    _scroller->setPosition(0, 0);
}

Info::Info() : ScrollPage({QStringLiteral("mapContent"), 840, false, true, 2}) {}
Main::Main() : ScrollPage({QStringLiteral("Content"), 860, true, true, 2}) {}
Main2nd::Main2nd() : ScrollPage({QStringLiteral("Content2"), 750, true, false, 5}) {}

void registerListClasses(stage::SymbolLibrary& symbols) {
    symbols.registerClass<Info>(QStringLiteral("Info"));
    symbols.registerClass<Main>(QStringLiteral("Main"));
    symbols.registerClass<Main2nd>(QStringLiteral("Main2nd"));
    symbols.registerClass<Content>(QStringLiteral("Content"));
    symbols.registerClass<Content2>(QStringLiteral("Content2"));
}

} // namespace shell
