#pragma once
// The document loader: downloads one address as text and hands the document over, parsed into
// the node-tree form (root element first; no comments, processing instructions or white-space-only
// text), in one "OnLoaded" notice whose data is a platform::XmlDocument. A failed download or a
// text that is not well-formed XML sends nothing. One loader serves one document; the notice
// comes only while the loader lives.

#include "feeds/utils/CustomEvent.h"
#include "platform/Http.h"
#include "platform/Xml.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace feeds {

class XMLLoader : public std::enable_shared_from_this<XMLLoader> {
public:
    using Listener = std::function<void(CustomEvent&)>;

    XMLLoader() = default;

    void addEventListener(const QString& type, Listener listener);
    // Starts the download through the installed HTTP service, under the size limit of its kind;
    // returns at once.
    void load(const QString& strFileName, platform::Http::Kind kind = platform::Http::Kind::Feed);

    // The document as the notice hands it over: nothing when the text is not well-formed.
    static std::optional<platform::XmlDocument> parseDocument(const QString& text);

    // The request of the last load; the document while it is handed over; whether a download is
    // under way.
    const QString& file_url() const { return fileUrl_; }
    const std::optional<platform::XmlDocument>& file_xml() const { return fileXml_; }
    bool urlLoader() const { return downloading_; }

private:
    void onXMLLoaded(const QString& text);

    QString fileUrl_;
    std::optional<platform::XmlDocument> fileXml_;
    bool downloading_ = false;
    std::vector<std::pair<QString, Listener>> listeners_;
};

} // namespace feeds
