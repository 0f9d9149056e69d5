#include "schedule/ClippingWindow.h"

#include "stage/Runtime.h"
#include "stage/Shape.h"

namespace schedule {

ClippingWindow::ClippingWindow(double width, double height, std::shared_ptr<stage::DisplayObject> target)
    : width_(width), height_(height), target_(target) {
    setName(QStringLiteral("clippingWindow"));
    // The clip: a mask is never drawn and takes no presses, so a second, invisible rectangle of
    // the same size takes them for the window.
    clip_ = std::make_shared<stage::Shape>();
    clip_->graphics().beginFill(0x000000);
    clip_->graphics().drawRect(0, 0, width, height);
    addChild(clip_);
    auto hit = std::make_shared<stage::Shape>();
    hit->graphics().beginFill(0x000000, 0);
    hit->graphics().drawRect(0, 0, width, height);
    addChild(hit);
    if (target)
        target->setMask(clip_);
}

ClippingWindow::~ClippingWindow() {
    if (auto t = target_.lock(); t && t->mask() == clip_)
        t->setMask(nullptr);
}

void ClippingWindow::refresh() {
    ++refreshes_;
    if (auto t = target_.lock(); t && t->mask() != clip_)
        t->setMask(clip_);
}

} // namespace schedule
