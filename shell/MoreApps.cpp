/*
 * Ties three designed buttons to three settings fields: each click handler only names its field,
 * and one shared opener reads the address from the current services and hands it to the system
 * links.
 */
#include "shell/MoreApps.h"

#include "platform/Links.h"
#include "platform/Services.h"
#include "platform/Settings.h"

namespace shell {

void Content2::setUp() {
    const struct {
        const char* part;
        const char* handler;
        void (Content2::*method)(stage::Event&);
    } clicks[] = {
        {"AppStoreLink1", "Link1", &Content2::Link1},
        {"AppStoreLink2", "Link2", &Content2::Link2},
        {"AppStoreLink3", "Link3", &Content2::Link3},
    };
    // The listeners hold the list weakly, so a button that outlives it neither keeps it alive nor
    // calls into it.
    auto weak = std::weak_ptr<stage::DisplayObject>(weak_from_this());
    for (const auto& c : clicks)
        if (auto part = childByName(QString::fromLatin1(c.part)))
            part->addListener(stage::EventType::Click, {this, c.handler}, [weak, m = c.method](stage::Event& e) {
                if (auto self = weak.lock()) (static_cast<Content2*>(self.get())->*m)(e);
            });
}

void Content2::open(QString platform::Settings::*page) {
    const auto& services = platform::Services::current();
    // Services are looked up at each click; with links or settings absent the click does nothing.
    if (services.links && services.settings) services.links->open((*services.settings).*page);
}

void Content2::Link1(stage::Event&) { open(&platform::Settings::storePage1); }
void Content2::Link2(stage::Event&) { open(&platform::Settings::storePage2); }
void Content2::Link3(stage::Event&) { open(&platform::Settings::storePage3); }

} // namespace shell
