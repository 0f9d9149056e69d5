#pragma once
// Stored files: the read-only app folder and the writable storage folder.
// Names are relative to their folder ("defaultView.xml", "data/currentMLB.xml"); a name that
// would leave its folder (absolute, "..", a drive or scheme) is refused: reads give nothing,
// writes fail.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

enum class Folder { App, Storage };

class Storage {
public:
    virtual ~Storage() = default;

    // The file's URL (file:// ...), or an empty URL when the name is refused.
    virtual QUrl url(Folder f, const QString& name) const = 0;
    virtual bool exists(Folder f, const QString& name) const = 0;
    // Copies a whole file; the target is replaced in one step. False on failure.
    virtual bool copy(Folder from, const QString& fromName, Folder to, const QString& toName) = 0;

    // Reads a whole file through its URL as UTF-8 text; the completion runs later on the app's
    // thread. A missing, unreadable or refused file gives no completion.
    virtual void readText(const QUrl& fileUrl, std::function<void(QString)> done) = 0;

    // Whole-file writes into the storage folder. Each replaces the file in one step (a temporary
    // file in the same folder, then a rename), so a reader sees the whole old copy or the whole
    // new one, and missing folders are made.
    virtual bool writeBlocking(const QString& name, const QByteArray& bytes) = 0;
    // The work runs off the app's thread; the completion (true on success) runs on it.
    virtual void writeAsync(const QString& name, const QByteArray& bytes,
                            std::function<void(bool)> done = {}) = 0;

    // The rule every storage applies to a name before looking at any folder: not empty, not
    // absolute, no drive or scheme (":"), no backslash, no NUL, no ".." segment.
    static bool acceptsName(const QString& name);
};

} // namespace platform
