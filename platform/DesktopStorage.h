#pragma once
// Stored files on this machine: the app folder and the storage folder are two real folders.
// Reads complete on the app's thread after the call has returned; non-blocking writes run one
// after another on a worker thread, in the order they were asked, so that the write asked last
// is the copy that stays.

#include "platform/Later.h"
#include "platform/Storage.h"

#include <QThreadPool>

#include <optional>
#include <vector>

namespace platform {

// What tells one copy of a file from another without reading it: its place on the disk, size,
// and modification and change times (to the nanosecond where the file system keeps them).
struct FileMark {
    quint64 device = 0, inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0, changedNs = 0;
    bool operator==(const FileMark&) const = default;
};

class DesktopStorage : public Storage {
public:
    // Both folders are made absolute; the storage folder is made when missing.
    DesktopStorage(const QString& appFolder, const QString& storageFolder);
    ~DesktopStorage() override; // waits for the writes under way

    // The default storage folder: "storage" under the user's data folder for this app.
    static QString defaultStorageFolder();

    QString folder(Folder f) const { return f == Folder::App ? app_ : storage_; }

    // The absolute path of a name inside its folder, or an empty text when the name is refused:
    // empty, absolute, with a drive or scheme, a backslash, a NUL, a ".." segment, or a path that
    // leads outside the folder through a symbolic link.
    QString resolve(Folder f, const QString& name) const;
    // The same for a name inside `folder`, as a DesktopStorage over that folder resolves it.
    static QString resolveIn(const QString& folder, const QString& name);

    QUrl url(Folder f, const QString& name) const override;
    bool exists(Folder f, const QString& name) const override;
    bool copy(Folder from, const QString& fromName, Folder to, const QString& toName) override;
    void readText(const QUrl& fileUrl, std::function<void(QString)> done) override;
    bool writeBlocking(const QString& name, const QByteArray& bytes) override;
    void writeAsync(const QString& name, const QByteArray& bytes,
                    std::function<void(bool)> done = {}) override;

    // Replaces the file at an absolute path in one step (temporary file beside it, then rename),
    // making missing folders. Safe to call from any thread.
    static bool replaceFile(const QString& path, const QByteArray& bytes);

    // How many reads went to the disk (a read of a file unchanged since it was last read takes
    // the text kept from then).
    int diskReads() const { return diskReads_; }

private:
    // The path a write of a storage-folder name replaces, or an empty text when the name is
    // refused or any step of the path below the storage folder is a symbolic link, dangling or not.
    QString writeTarget(const QString& name) const;
    // The local path of a file URL when it lies inside one of the two folders, else empty.
    QString confinedPath(const QUrl& fileUrl) const;

    // The text of a file as last read, and what marked the file then.
    struct Kept {
        QString path;
        FileMark mark;
        quint64 writes = 0; // replaceFile's count when it was read
        QString text;
    };
    std::optional<QString> readKept(const QString& path);

    QString app_, storage_;
    std::vector<Kept> kept_; // the app's thread only; the most recently read first
    int diskReads_ = 0;
    QThreadPool writer_;
    LifeToken life_ = makeLifeToken();
};

} // namespace platform
