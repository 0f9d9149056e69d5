#include "platform/DesktopStorage.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <optional>

namespace platform {

namespace {

QString absoluteClean(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

// True when path is root itself or lies below it.
bool isInside(const QString& path, const QString& root) {
    if (path == root)
        return true;
    const QString prefix = root.endsWith('/') ? root : root + '/';
    return path.startsWith(prefix);
}

// The canonical form of path's deepest existing ancestor (path itself when it exists), with
// the rest appended: where the path really leads once symbolic links are followed.
QString realPath(const QString& path) {
    QString existing = path;
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf('/');
        if (slash <= 0)
            return path;
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical + rest;
}

std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Every replacement of a file by any storage of the process, counted: a text kept from before a
// write is never handed out after it, whatever the file's times say.
std::atomic<quint64> replacements{0};

// The mark of the file a path leads to (through links), or nothing when it is no regular file.
std::optional<FileMark> markOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return FileMark{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

qint64 nowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A file's times step coarsely (a few milliseconds; whole seconds on some file systems), so a
// copy modified this recently could be followed by another of the same size in the same step,
// with the same mark: its text is not kept.
constexpr qint64 kSettledNs = 2'000'000'000;
constexpr size_t kKeptFiles = 8;

} // namespace

bool Storage::acceptsName(const QString& name) {
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\') || name.contains(QChar(0))
        || name.contains(':'))
        return false;
    const auto segments = name.split('/');
    return std::none_of(segments.begin(), segments.end(), [](const QString& s) { return s == ".."; });
}

DesktopStorage::DesktopStorage(const QString& appFolder, const QString& storageFolder)
    : app_(absoluteClean(appFolder)), storage_(absoluteClean(storageFolder)) {
    QDir().mkpath(storage_);
    writer_.setMaxThreadCount(1);
}

DesktopStorage::~DesktopStorage() { writer_.waitForDone(); }

QString DesktopStorage::defaultStorageFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/storage";
}

QString DesktopStorage::resolve(Folder f, const QString& name) const { return resolveIn(folder(f), name); }

QString DesktopStorage::resolveIn(const QString& folder, const QString& name) {
    if (!acceptsName(name))
        return {};
    const QString root = absoluteClean(folder);
    const QString path = QDir::cleanPath(root + '/' + name);
    if (path == root || !isInside(path, root))
        return {};
    const QString realRoot = realPath(root);
    if (!isInside(realPath(path), realRoot))
        return {};
    return path;
}

QString DesktopStorage::writeTarget(const QString& name) const {
    const QString path = resolve(Folder::Storage, name);
    if (path.isEmpty())
        return {};
    // A write follows a link to wherever it points, a missing file included (a dangling link
    // makes the file it names), so no step below the storage folder may be a link at all.
    QString step = storage_;
    for (const QString& segment : path.mid(storage_.size() + 1).split(u'/')) {
        step += u'/' + segment;
        if (QFileInfo(step).isSymbolicLink())
            return {};
    }
    return path;
}

QUrl DesktopStorage::url(Folder f, const QString& name) const {
    const QString path = resolve(f, name);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

bool DesktopStorage::exists(Folder f, const QString& name) const {
    const QString path = resolve(f, name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool DesktopStorage::copy(Folder from, const QString& fromName, Folder to, const QString& toName) {
    if (to != Folder::Storage)
        return false; // the app folder is read-only
    const QString source = resolve(from, fromName);
    const QString target = writeTarget(toName);
    if (source.isEmpty() || target.isEmpty())
        return false;
    const auto bytes = readWhole(source);
    return bytes && replaceFile(target, *bytes);
}

QString DesktopStorage::confinedPath(const QUrl& fileUrl) const {
    if (!fileUrl.isValid() || !fileUrl.isLocalFile())
        return {};
    const QString path = QDir::cleanPath(fileUrl.toLocalFile());
    for (Folder f : {Folder::App, Folder::Storage}) {
        const QString root = folder(f);
        if (path != root && isInside(path, root)) {
            const QString resolved = resolve(f, path.mid(root.size() + 1));
            if (!resolved.isEmpty())
                return resolved;
        }
    }
    return {};
}

void DesktopStorage::readText(const QUrl& fileUrl, std::function<void(QString)> done) {
    const QString path = confinedPath(fileUrl);
    if (path.isEmpty() || !done)
        return;
    // The file is read when the completion is due, so the reader gets the copy that stands then.
    runLater(life_, [this, path, done = std::move(done)] {
        if (const auto text = readKept(path))
            done(*text);
    });
}

// The readers of a page read the same few files again and again (the team file a dozen times a
// page entry): a file whose mark is as it was when it was last read, with no replacement by a
// storage since, gives the text read then.
std::optional<QString> DesktopStorage::readKept(const QString& path) {
    const quint64 writes = replacements.load(std::memory_order_acquire);
    const qint64 now = nowNs();
    const auto mark = markOf(path);
    auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.path == path; });
    if (mark && it != kept_.end() && it->mark == *mark && it->writes == writes) {
        std::rotate(kept_.begin(), it, it + 1);
        return kept_.front().text;
    }
    if (it != kept_.end())
        kept_.erase(it);
    ++diskReads_;
    const auto bytes = mark ? readWhole(path) : std::nullopt;
    if (!bytes)
        return std::nullopt;
    QString text = decodeText(*bytes);
    if (mark->modifiedNs < now - kSettledNs) {
        kept_.insert(kept_.begin(), Kept{path, *mark, writes, text});
        if (kept_.size() > kKeptFiles)
            kept_.pop_back();
    }
    return text;
}

bool DesktopStorage::replaceFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    const bool ok = file.commit();
    replacements.fetch_add(1, std::memory_order_release);
    return ok;
}

bool DesktopStorage::writeBlocking(const QString& name, const QByteArray& bytes) {
    const QString path = writeTarget(name);
    return !path.isEmpty() && replaceFile(path, bytes);
}

void DesktopStorage::writeAsync(const QString& name, const QByteArray& bytes,
                                std::function<void(bool)> done) {
    const QString path = writeTarget(name);
    if (path.isEmpty()) {
        if (done)
            runLater(life_, [done = std::move(done)] { done(false); });
        return;
    }
    std::weak_ptr<void> owner = life_;
    writer_.start([path, bytes, owner, done = std::move(done)]() mutable {
        const bool ok = replaceFile(path, bytes);
        if (done)
            runLater(owner, [ok, done = std::move(done)] { done(ok); });
    });
}

} // namespace platform
