#pragma once
// The stored files and the one way every part reads them: through the file's URL, completing
// later on the app's thread, parsed by the reading rules of TeamData.

#include "platform/Storage.h"
#include "shell/TeamData.h"

#include <functional>

namespace shell::files {

// In the app folder.
inline const QString kSettings = QStringLiteral("settings.xml");
inline const QString kShippedStartPage = QStringLiteral("defaultView.xml");
// In the storage folder.
inline const QString kStartPage = QStringLiteral("defaultView.xml");
inline const QString kTeamData = QStringLiteral("data/currentMLB.xml");
inline const QString kPositions = QStringLiteral("data/coords.xml");

// Reads a stored document and hands it over parsed. A missing or unreadable file, and one that
// is not well-formed XML, give no completion: the reader keeps its designed look.
void readDocument(platform::Storage& storage, platform::Folder folder, const QString& name,
                  std::function<void(const TeamData&)> done);
// The same through the installed services.
void readDocument(platform::Folder folder, const QString& name,
                  std::function<void(const TeamData&)> done);

} // namespace shell::files
