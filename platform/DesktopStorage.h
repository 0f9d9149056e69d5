#pragma once
// Stored files on this machine: the app folder and the storage folder are two real folders.
// Reads complete on the app's thread after the call has returned; non-blocking writes run one
// after another on a worker thread, in the order they were asked, so that the write asked last
// is the copy that stays.

#include "platform/Later.h"
#include "platform/Storage.h"

#include <QThreadPool>

namespace platform {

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

private:
    // The path a write of a storage-folder name replaces, or an empty text when the name is
    // refused or any step of the path below the storage folder is a symbolic link, dangling or not.
    QString writeTarget(const QString& name) const;
    // The local path of a file URL when it lies inside one of the two folders, else empty.
    QString confinedPath(const QUrl& fileUrl) const;

    QString app_, storage_;
    QThreadPool writer_;
    LifeToken life_ = makeLifeToken();
};

} // namespace platform
