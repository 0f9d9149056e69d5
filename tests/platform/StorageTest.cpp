// Stored files: confinement, reads that complete later, writes that replace a file whole.
#include "platform/DesktopStorage.h"
#include "platform/testing/FakeStorage.h"
#include "Support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using platform::DesktopStorage;
using platform::Folder;
using testsupport::drainLater;
using testsupport::waitUntil;

namespace {

// Runs the file storage against a real temporary tree of three neighbouring folders: the app
// folder, which is only copied from, the storage folder, which takes the writes, and an outside
// folder that must stay untouched. Names are resolved to URLs within a folder and reads take those
// URLs. Reads and asynchronous writes answer through callbacks once the event loop runs, so tests
// drain or wait before looking. Results are checked by opening the files directly, which keeps the
// check independent of the storage.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // Only these two folders are made here. Tests put links straight into the storage folder,
        // so constructing the storage has to create that one.
        QDir(tmp.path()).mkpath("app");
        QDir(tmp.path()).mkpath("outside");
        writeFile(tmp.path() + "/app/settings.xml", "<news/>");
        writeFile(tmp.path() + "/outside/secret.txt", "secret");
        storage = std::make_unique<DesktopStorage>(tmp.path() + "/app", tmp.path() + "/storage");
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        // The file is closed, and its bytes flushed, when f goes out of scope. A failed assertion
        // here leaves only this helper, not the test that called it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        // A missing file and an empty one both give empty bytes, so tests that care about absence
        // ask QFile::exists instead.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The text a read of the file delivers, or none.
    std::optional<QString> readNow(const QUrl& url) {
        std::optional<QString> got;
        // The callback writes to a local variable, so the read has to be over when the drain
        // returns.
        storage->readText(url, [&](QString t) { got = t; });
        drainLater();
        return got;
    }
    // Declared before the storage, so it is destroyed after it and the folders outlive the object
    // working in them.
    QTemporaryDir tmp;
    std::unique_ptr<DesktopStorage> storage;
};

TEST_F(StorageTest, NamesThatWouldLeaveTheFolderAreRefusedEverywhere) {
    // A link inside the storage folder that points outside it.
    ASSERT_TRUE(QFile::link(tmp.path() + "/outside", tmp.path() + "/storage/escape"));
    // "data/.." ends at the storage folder itself and is refused all the same. "escape/new.xml"
    // names a file that does not exist yet, so checking existing files alone would not catch it;
    // the folder on the way has to be resolved too.
    const char* refused[] = {
        "", "/etc/passwd", "../outside/secret.txt", "data/../../outside/secret.txt", "..",
        "data/..", "C:/x.xml", "file:///etc/passwd", "data\\..\\..\\x", "escape/secret.txt",
        "escape/new.xml",
    };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(storage->url(Folder::Storage, name).isEmpty());
        EXPECT_FALSE(storage->exists(Folder::Storage, name));
        EXPECT_FALSE(storage->writeBlocking(name, "x"));
        // The source is a valid file, so a refusal here can only come from the target name.
        EXPECT_FALSE(storage->copy(Folder::App, "settings.xml", Folder::Storage, name));
    }
    // Return values alone would not show a write that went through and was then reported as
    // failed, so the outside folder is inspected as well.
    EXPECT_EQ(fileBytes(tmp.path() + "/outside/secret.txt"), "secret");
    EXPECT_FALSE(QFile::exists(tmp.path() + "/outside/new.xml"));
    // A name with a NUL in it.
    EXPECT_TRUE(storage->url(Folder::Storage, QString("a") + QChar(0) + "b").isEmpty());

    // Reads through a URL outside both folders give no completion.
    EXPECT_FALSE(readNow(QUrl::fromLocalFile(tmp.path() + "/outside/secret.txt")));
    EXPECT_FALSE(readNow(QUrl::fromLocalFile(tmp.path() + "/storage/escape/secret.txt")));
    // Reads take a URL rather than a name, so the folder limits have to be applied again here,
    // including to a path that climbs out with "..".
    EXPECT_FALSE(readNow(QUrl::fromLocalFile(tmp.path() + "/storage/../outside/secret.txt")));
    // The file name matches one in the app folder, but the URL is not a local file.
    EXPECT_FALSE(readNow(QUrl("http://127.0.0.1:1/settings.xml")));
    EXPECT_FALSE(readNow(QUrl()));

    // The same rule holds in the double.
    platform::testing::FakeStorage fake(std::make_shared<platform::testing::Pending>());
    for (const char* name : refused) {
        if (QString(name).startsWith("escape"))
            continue; // links exist only on a disk
        SCOPED_TRACE(name);
        EXPECT_TRUE(fake.url(Folder::Storage, name).isEmpty());
        EXPECT_FALSE(fake.writeBlocking(name, "x"));
    }
}

// A write never goes through a link: a dangling one would make the file it names, wherever that
// is; one that points inside the folder is refused as well. Reads through an inner link still work.
TEST_F(StorageTest, WritesThroughALinkAreRefusedDanglingOrNot) {
    const QString s = tmp.path() + "/storage";
    QDir(s).mkpath("data");
    QDir(s).mkpath("inner");
    writeFile(s + "/inner/kept.xml", "<kept/>");
    ASSERT_TRUE(QFile::link(tmp.path() + "/outside/made.xml", s + "/data/coords.xml"));    // dangling
    ASSERT_TRUE(QFile::link(s + "/inner/kept.xml", s + "/data/currentMLB.xml"));           // inside
    ASSERT_TRUE(QFile::link(tmp.path() + "/outside/nowhere", s + "/gone"));                // dangling folder
    ASSERT_TRUE(QFile::link(s + "/inner", s + "/linked"));                                 // inner folder
    // In the first two names the file itself is a link; in the last two a folder on the way is.
    // Each pair has one dangling link and one that stays inside the storage folder.
    const char* names[] = {"data/coords.xml", "data/currentMLB.xml", "gone/x.xml", "linked/new.xml"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(storage->writeBlocking(name, "x"));
        EXPECT_FALSE(storage->copy(Folder::App, "settings.xml", Folder::Storage, name));
        std::optional<bool> ok;
        storage->writeAsync(name, "x", [&](bool b) { ok = b; });
        ASSERT_TRUE(waitUntil([&] { return ok.has_value(); }));
        // An asynchronous refusal still calls back, with false, so a caller waiting for the answer
        // is not left hanging.
        EXPECT_FALSE(*ok);
    }
    // Writing through the dangling links would have created these targets.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/outside/made.xml"));
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/outside/nowhere"));
    EXPECT_FALSE(QFileInfo::exists(s + "/inner/new.xml"));
    EXPECT_EQ(fileBytes(s + "/inner/kept.xml"), "<kept/>");
    EXPECT_EQ(readNow(storage->url(Folder::Storage, "data/currentMLB.xml")), QString("<kept/>"));
    // A plain file beside them is written as ever.
    EXPECT_TRUE(storage->writeBlocking("data/plain.xml", "<p/>"));
    EXPECT_EQ(fileBytes(s + "/data/plain.xml"), "<p/>");
}

TEST_F(StorageTest, ReadCompletesLaterWithTheWholeText) {
    // The accented letter and the symbol take several bytes in UTF-8, so a read that decoded byte
    // by byte would not match. The write also makes the missing data folder.
    ASSERT_TRUE(storage->writeBlocking("data/currentMLB.xml", "<team>Café ⚾</team>"));
    const Qt::HANDLE appThread = QThread::currentThreadId();
    std::optional<QString> got;
    Qt::HANDLE thread = nullptr;
    storage->readText(storage->url(Folder::Storage, "data/currentMLB.xml"), [&](QString t) {
        got = t;
        thread = QThread::currentThreadId();
    });
    EXPECT_FALSE(got) << "the completion ran inside the call";
    drainLater();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, QString::fromUtf8("<team>Café ⚾</team>"));
    // Completions come back on the thread that asked, so callbacks may touch its objects without
    // locking.
    EXPECT_EQ(thread, appThread);

    // The app folder reads the same way; a missing file gives nothing.
    EXPECT_EQ(readNow(storage->url(Folder::App, "settings.xml")), QString("<news/>"));
    EXPECT_FALSE(readNow(storage->url(Folder::Storage, "missing.xml")));
    EXPECT_FALSE(readNow(storage->url(Folder::Storage, "data"))); // a folder is no file
}

TEST_F(StorageTest, ReadTakesTheCopyStandingWhenItCompletes) {
    // A file removed between the call and the completion gives none.
    ASSERT_TRUE(storage->writeBlocking("defaultView.xml", "old"));
    std::optional<QString> got;
    storage->readText(storage->url(Folder::Storage, "defaultView.xml"), [&](QString t) { got = t; });
    // The file is removed directly on disk before the event loop has run, so nothing can be
    // delivered from a copy taken inside the call.
    QFile::remove(tmp.path() + "/storage/defaultView.xml");
    drainLater();
    EXPECT_FALSE(got);
}

TEST_F(StorageTest, TextWithAByteOrderMarkIsDecodedByIt) {
    // FF FE marks little-endian UTF-16. Each unit is then added low byte first: ü is U+00FC and
    // becomes FC 00.
    QByteArray utf16("\xff\xfe", 2);
    for (QChar c : QString("<a>ü</a>")) {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    ASSERT_TRUE(storage->writeBlocking("a.xml", utf16));
    // EF BB BF is the UTF-8 mark. It must not reach the text, which starts at the opening bracket.
    ASSERT_TRUE(storage->writeBlocking("b.xml", "\xef\xbb\xbf<b/>"));
    EXPECT_EQ(readNow(storage->url(Folder::Storage, "a.xml")), QString::fromUtf8("<a>ü</a>"));
    EXPECT_EQ(readNow(storage->url(Folder::Storage, "b.xml")), QString("<b/>"));
}

TEST_F(StorageTest, CopyFromTheAppFolderAndNeverIntoIt) {
    EXPECT_TRUE(storage->copy(Folder::App, "settings.xml", Folder::Storage, "defaultView.xml"));
    EXPECT_EQ(fileBytes(tmp.path() + "/storage/defaultView.xml"), "<news/>");
    // The source exists since the copy above, so the refusal is due to the target being the app
    // folder.
    EXPECT_FALSE(storage->copy(Folder::Storage, "defaultView.xml", Folder::App, "x.xml"));
    EXPECT_FALSE(QFile::exists(tmp.path() + "/app/x.xml"));
    EXPECT_FALSE(storage->copy(Folder::App, "missing.xml", Folder::Storage, "y.xml"));
    EXPECT_TRUE(storage->exists(Folder::Storage, "defaultView.xml"));
    // The failed copy must not leave an empty target behind.
    EXPECT_FALSE(storage->exists(Folder::Storage, "y.xml"));
}

TEST_F(StorageTest, AsyncWriteMakesFoldersCompletesOnTheAppThreadAndTheLastAskedStays) {
    const Qt::HANDLE appThread = QThread::currentThreadId();
    std::vector<bool> results;
    std::vector<Qt::HANDLE> threads;
    // All twenty writes go to one path without waiting in between. Whatever order the work is done
    // in, the file must end with the last one asked for, "copy 19".
    for (int i = 0; i < 20; ++i)
        storage->writeAsync("data/deep/coords.xml", QByteArray("copy ") + QByteArray::number(i), [&](bool ok) {
            // The vectors need no lock as long as completions run on the app's thread, which the
            // handle check below confirms.
            results.push_back(ok);
            threads.push_back(QThread::currentThreadId());
        });
    EXPECT_TRUE(results.empty()) << "a completion ran inside the call";
    ASSERT_TRUE(waitUntil([&] { return results.size() == 20; }));
    for (bool ok : results)
        EXPECT_TRUE(ok);
    for (Qt::HANDLE t : threads)
        EXPECT_EQ(t, appThread);
    EXPECT_EQ(fileBytes(tmp.path() + "/storage/data/deep/coords.xml"), "copy 19");
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(tmp.path() + "/storage/data/deep").entryList(QDir::Files), QStringList{"coords.xml"});

    // A refused name completes with false, later as well.
    std::optional<bool> refused;
    storage->writeAsync("../x.xml", "x", [&](bool ok) { refused = ok; });
    EXPECT_FALSE(refused);
    drainLater();
    EXPECT_EQ(refused, false);
}

TEST_F(StorageTest, ReadersRacingWritersOnlyEverSeeAWholeDocument) {
    // Two documents of different lengths and content: a mixture or a torn copy shows.
    const QByteArray a = "<a>" + QByteArray(300000, 'a') + "</a>";
    const QByteArray b = "<b>" + QByteArray(170000, 'b') + "</b>";
    // The first copy is written before any thread starts, so the raw reader may treat a missing
    // file as an error from its first pass.
    ASSERT_TRUE(storage->writeBlocking("data/currentMLB.xml", a));
    const QUrl url = storage->url(Folder::Storage, "data/currentMLB.xml");
    const QString path = url.toLocalFile();

    // These are shared between threads and therefore atomic; appReads further down is touched by
    // the app's thread alone and can be a plain int.
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0}, seen{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&, w] {
            // In the same round neighbouring writers write different documents: with i = 0, writer
            // 0 writes b and writer 1 writes a.
            for (int i = 0; i < 60 && !stop; ++i)
                storage->writeBlocking("data/currentMLB.xml", (i + w) % 2 ? a : b);
        });
    // This reader opens the path itself, so a lock held inside the storage could not hide a
    // half-written file from it.
    std::thread rawReader([&] {
        while (!stop) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                ++torn; // the file must exist at every moment
                continue;
            }
            const QByteArray got = f.readAll();
            if (got != a && got != b)
                ++torn;
            ++seen;
        }
    });
    // Meanwhile the app's thread reads through the storage and writes without blocking too.
    int appReads = 0;
    for (int i = 0; i < 150; ++i) {
        storage->writeAsync("data/currentMLB.xml", i % 2 ? a : b);
        storage->readText(url, [&](QString text) {
            ++appReads;
            if (text.toUtf8() != a && text.toUtf8() != b)
                ++torn;
        });
        // Running events in each round lets completions arrive while the writers are still busy,
        // not all at the end.
        QCoreApplication::processEvents();
    }
    // The writers finish their rounds before stop is set, so the raw reader keeps watching until
    // the last write and the last app read are done.
    for (auto& t : writers)
        t.join();
    drainLater();
    // The outcome of the wait is not checked here; the exact count below fails if a read got lost.
    waitUntil([&] { return appReads >= 150; });
    stop = true;
    rawReader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(appReads, 150);
    // Zero torn copies would mean nothing if the raw reader had never read a file.
    EXPECT_GT(seen.load(), 0);
}

} // namespace
