#include "shell/StoredFiles.h"

#include "platform/Services.h"

namespace shell::files {

void readDocument(platform::Storage& storage, platform::Folder folder, const QString& name,
                  std::function<void(const TeamData&)> done) {
    if (!done)
        return;
    const QUrl url = storage.url(folder, name);
    if (url.isEmpty())
        return;
    storage.readText(url, [done = std::move(done)](const QString& text) {
        if (const auto doc = TeamData::parse(text))
            done(*doc);
    });
}

void readDocument(platform::Folder folder, const QString& name,
                  std::function<void(const TeamData&)> done) {
    if (const auto& storage = platform::Services::current().storage)
        readDocument(*storage, folder, name, std::move(done));
}

} // namespace shell::files
