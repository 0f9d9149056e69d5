#include "feeds/utils/XMLLoader.h"

#include "platform/Services.h"
#include "shell/KeptReadings.h"

namespace feeds {

void XMLLoader::addEventListener(const QString& type, Listener listener) {
    listeners_.emplace_back(type, std::move(listener));
}

void XMLLoader::load(const QString& strFileName, platform::Http::Kind kind) {
    fileUrl_ = strFileName;
    auto http = platform::Services::current().http;
    if (!http)
        return;
    downloading_ = true;
    std::weak_ptr<XMLLoader> self = weak_from_this();
    http->getText(strFileName, [self](const QString& text) {
        if (auto me = self.lock())
            me->onXMLLoaded(text);
    }, kind);
}

std::optional<platform::XmlDocument> XMLLoader::parseDocument(const QString& text) {
    // One parse gives the node-tree form directly: the same tree that writing the parsed
    // document out and reading it again would give. A page entered again downloads the same
    // configuration and feeds: their trees are kept (their readers only read them).
    thread_local shell::KeptReadings<std::optional<platform::XmlDocument>, 4> kept;
    return kept.get(
        text, {}, [&text] { return platform::XmlDocument::parseNodeTree(text); },
        [](const std::optional<platform::XmlDocument>& doc) { return doc.has_value(); });
}

void XMLLoader::onXMLLoaded(const QString& text) {
    downloading_ = false;
    fileXml_ = parseDocument(text);
    if (!fileXml_)
        return;
    // Listeners may drop this loader; it stays alive until the notice has gone round.
    auto keep = shared_from_this();
    CustomEvent e(CustomEvent::ONLOADED, *fileXml_);
    const auto listeners = listeners_;
    for (const auto& [type, listener] : listeners)
        if (type == e.type())
            listener(e);
    fileXml_.reset();
}

} // namespace feeds
