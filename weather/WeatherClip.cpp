/*
 * Carries a part from its set-up to its feed in a chain of callbacks: the stored team data gives a
 * team number, the part's table turns that into a location code, and the text downloaded for that
 * code goes to the part's own loadData. Each step starts only from the completion of the one
 * before.
 */
#include "weather/WeatherClip.h"

#include "platform/Http.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"

namespace weather {

namespace {

// A completion may come after the part is gone (its page was left meanwhile): it then does
// nothing.
template <class Fn>
auto whileAlive(WeatherClip* self, Fn fn) {
    // The callback holds a weak pointer, so a pending read or download doesn't keep the part
    // alive. Locking it gives a shared pointer that keeps the part in existence until fn returns.
    return [me = std::weak_ptr<stage::DisplayObject>(self->weak_from_this()), fn](const auto& value) {
        if (auto alive = std::static_pointer_cast<WeatherClip>(me.lock()))
            fn(*alive, value);
    };
}

} // namespace

void WeatherClip::readTeamData() {
    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData,
                               whileAlive(this, [](WeatherClip& me, const shell::TeamData& data) { me.onXMLFile(data); }));
}

void WeatherClip::onXMLFile(const shell::TeamData& data) {
    const auto team = data.teamNumber();
    if (!team)
        return;
    const auto code = table_(*team);
    const auto& settings = platform::Services::current().settings;
    if (!code || !settings)
        return;
    loadXML(feedAddress(settings->weatherService, *code));
}

void WeatherClip::loadXML(const QString& address) {
    const auto& http = platform::Services::current().http;
    if (!http)
        return;
    http->getText(
        address, whileAlive(this, [](WeatherClip& me, const QString& text) { me.loadData(text); }),
        platform::Http::Kind::Feed);
}

QString WeatherClip::weatherNamespace() {
    const auto& settings = platform::Services::current().settings;
    return settings ? settings->weatherNamespace : QString();
}

} // namespace weather
