/*
 * Turns a stored file into a parsed TeamData by asking storage for its URL, reading the text and
 * parsing it in the completion.
 */
#include "shell/StoredFiles.h"

#include "platform/Services.h"

namespace shell::files {

void readDocument(platform::Storage& storage, platform::Folder folder, const QString& name,
                  std::function<void(const TeamData&)> done, EmptyFile empty) {
    if (!done)
        return;
    const QUrl url = storage.url(folder, name);
    if (url.isEmpty())
        return;
    // The callback owns done because the read completes after this call has returned. The document
    // is a local of the callback, so a reader must not keep the reference.
    storage.readText(url, [done = std::move(done), empty](const QString& text) {
        const auto doc = empty == EmptyFile::IsEmptyDocument ? TeamData::parseOrEmpty(text) : TeamData::parse(text);
        if (doc)
            done(*doc);
    });
}

void readDocument(platform::Folder folder, const QString& name,
                  std::function<void(const TeamData&)> done, EmptyFile empty) {
    if (const auto& storage = platform::Services::current().storage)
        readDocument(*storage, folder, name, std::move(done), empty);
}

} // namespace shell::files
