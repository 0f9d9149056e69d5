/*
 * Keeps files in a map keyed by folder and cleaned name, and turns them into file URLs and back
 * under two made-up roots. Blocking calls change the map at once; readText and writeAsync post
 * their work to the pending completions. Reads and writes are logged when they are asked for,
 * including those that fail.
 */
#include "platform/testing/FakeStorage.h"
#include "platform/Text.h"

#include <QDir>

namespace platform::testing {

namespace {
const QString kAppRoot = QStringLiteral("/fake/app/");
const QString kStorageRoot = QStringLiteral("/fake/storage/");
// Gives one key to different spellings of a path: "a//b.xml" and "a/./b.xml" both become
// "a/b.xml".
QString cleanName(const QString& name) { return QDir::cleanPath(name); }
} // namespace

FakeStorage::FakeStorage(std::shared_ptr<Pending> pending) : pending_(std::move(pending)) {}

void FakeStorage::put(Folder f, const QString& name, const QByteArray& bytes) {
    files_[key(f, cleanName(name))] = bytes;
}

void FakeStorage::remove(Folder f, const QString& name) { files_.erase(key(f, cleanName(name))); }

std::optional<QByteArray> FakeStorage::contents(Folder f, const QString& name) const {
    const auto it = files_.find(key(f, cleanName(name)));
    if (it == files_.end())
        return std::nullopt;
    return it->second;
}

QUrl FakeStorage::url(Folder f, const QString& name) const {
    if (!acceptsName(name))
        return {};
    return QUrl::fromLocalFile((f == Folder::App ? kAppRoot : kStorageRoot) + cleanName(name));
}

// The reverse of url(): /fake/app/a.xml gives the App folder and "a.xml". A path outside both
// roots, or a name that is not accepted, gives nullopt.
std::optional<FakeStorage::Key> FakeStorage::keyOf(const QUrl& url) const {
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    for (Folder f : {Folder::App, Folder::Storage}) {
        const QString& root = f == Folder::App ? kAppRoot : kStorageRoot;
        if (path.startsWith(root) && acceptsName(path.mid(root.size())))
            return key(f, cleanName(path.mid(root.size())));
    }
    return std::nullopt;
}

bool FakeStorage::exists(Folder f, const QString& name) const {
    return acceptsName(name) && files_.count(key(f, cleanName(name))) != 0;
}

bool FakeStorage::copy(Folder from, const QString& fromName, Folder to, const QString& toName) {
    // Only the Storage folder can be written to, and a copy obeys setWritesFail() as the writes
    // do.
    if (to != Folder::Storage || !exists(from, fromName) || !acceptsName(toName) || writesFail_)
        return false;
    files_[key(to, cleanName(toName))] = files_[key(from, cleanName(fromName))];
    return true;
}

void FakeStorage::readText(const QUrl& fileUrl, std::function<void(QString)> done) {
    reads_.push_back(fileUrl);
    const auto k = keyOf(fileUrl);
    // An address outside the two roots gets no completion at all, and neither does a file that is
    // absent when the queue runs.
    if (!k || !done)
        return;
    pending_->post(life_, [this, k = *k, done = std::move(done)] {
        const auto it = files_.find(k);
        if (it != files_.end())
            done(decodeText(it->second));
    });
}

bool FakeStorage::writeBlocking(const QString& name, const QByteArray& bytes) {
    writes_.push_back({name, bytes, false});
    if (writesFail_ || !acceptsName(name))
        return false;
    files_[key(Folder::Storage, cleanName(name))] = bytes;
    return true;
}

void FakeStorage::writeAsync(const QString& name, const QByteArray& bytes, std::function<void(bool)> done) {
    writes_.push_back({name, bytes, true});
    // Success is settled at the call, but the bytes are stored only on delivery; until then
    // exists() and contents() show the old state.
    const bool ok = !writesFail_ && acceptsName(name);
    pending_->post(life_, [this, ok, name = cleanName(name), bytes, done = std::move(done)] {
        if (ok)
            files_[key(Folder::Storage, name)] = bytes;
        if (done)
            done(ok);
    });
}

} // namespace platform::testing
