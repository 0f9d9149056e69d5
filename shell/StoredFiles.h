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

// How a reader takes a stored file with nothing in it (no bytes, only blanks, only an XML
// declaration): as text that is no document, which gives no completion (the calendars, the month
// bar and the schedule's title keep their designed look), or as the empty document, in which
// every value takes its missing form (the team backgrounds turn black, the menu's texts empty).
enum class EmptyFile { IsNoDocument, IsEmptyDocument };

// Reads a stored document and hands it over parsed. A missing or unreadable file, and one that
// is not well-formed XML, give no completion: the reader keeps its designed look.
void readDocument(platform::Storage& storage, platform::Folder folder, const QString& name,
                  std::function<void(const TeamData&)> done, EmptyFile empty = EmptyFile::IsNoDocument);
// The same through the installed services.
void readDocument(platform::Folder folder, const QString& name,
                  std::function<void(const TeamData&)> done, EmptyFile empty = EmptyFile::IsNoDocument);

} // namespace shell::files
