#include "shell/TeamDataRefresh.h"

#include "platform/Http.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Storage.h"
#include "shell/StoredFiles.h"

namespace shell {

namespace {

// A 200 answer is not always the document: an HTML error page, an empty or cut-short body, JSON.
// Only a body that every reader would parse replaces the stored copy; anything else keeps the
// previous one, as a failed download does. The bytes stored are those received, unchanged.
void storeDocument(platform::Storage& storage, const QString& name, const QByteArray& bytes) {
    // The parse is kept (TeamData::parse), so the readers of the stored copy do not pay it again.
    if (TeamData::parseBytes(bytes))
        storage.writeAsync(name, bytes);
}

} // namespace

TeamDataRefresh::TeamDataRefresh()
    : TeamDataRefresh(platform::Services::current().storage, platform::Services::current().http,
                      platform::Services::current().settings
                          ? platform::Services::current().settings->contentServer
                          : QString()) {}

TeamDataRefresh::TeamDataRefresh(std::shared_ptr<platform::Storage> storage,
                                 std::shared_ptr<platform::Http> http, QString contentServer)
    : storage_(std::move(storage)), http_(std::move(http)), contentServer_(std::move(contentServer)) {
    // One slash between the address and the path, however the address was written.
    while (contentServer_.endsWith(u'/'))
        contentServer_.chop(1);
}

void TeamDataRefresh::refresh() {
    if (!storage_ || !http_)
        return;
    // The chain holds its own references to the services, so it runs to its end even when the
    // caller that started it is gone.
    auto storage = storage_;
    auto http = http_;
    files::readDocument(*storage_, platform::Folder::App, files::kSettings,
                        [storage, http](const TeamData& settings) {
        const QString link = settings.attribute(u"Info/team", u"link");
        if (link.isEmpty())
            return;
        http->getBytes(link, [storage](const QByteArray& bytes) {
            storeDocument(*storage, files::kTeamData, bytes);
        }, platform::Http::Kind::TeamData);
    });
}

void TeamDataRefresh::downloadPositions() {
    if (!storage_ || !http_ || contentServer_.isEmpty())
        return;
    auto storage = storage_;
    http_->getBytes(contentServer_ + QStringLiteral("/coords.xml"), [storage](const QByteArray& bytes) {
        storeDocument(*storage, files::kPositions, bytes);
    }, platform::Http::Kind::Positions);
}

} // namespace shell
