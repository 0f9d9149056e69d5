#include "shell/InfoBackButton.h"

#include "shell/RootTimeline.h"

namespace shell {

void InfoBackButton::setUp() {
    setButtonMode(true);
    setMouseChildren(false);
    std::weak_ptr<stage::DisplayObject> weak = weak_from_this();
    addListener(stage::EventType::Click, {this, "goBack"}, [weak](stage::Event& e) {
        // The jump drops this button while the handler runs; the lock keeps it until it returns.
        if (const auto self = weak.lock())
            static_cast<InfoBackButton*>(self.get())->goBack(e);
    });
}

void InfoBackButton::goBack(stage::Event&) {
    if (auto* root = dynamic_cast<RootTimeline*>(RootTimeline::of(*this)))
        root->goBack();
}

} // namespace shell
