// A stored file read again while it stands as it was gives the text kept from its last read; any
// change of the file (through a storage or behind its back) is read anew, and a missing file
// gives nothing.
#include "platform/DesktopStorage.h"
#include "Support.h"
#include "tests/common/Cases.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using platform::DesktopStorage;
using platform::Folder;
using testsupport::drainLater;
using testsupport::waitUntil;

namespace {

const QString kName = QStringLiteral("data/currentMLB.xml");
const QByteArray kFirst = "<team>Harbour Dove</team>";

class StoredReads : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        storage = std::make_unique<DesktopStorage>(tmp.path() + "/app", tmp.path() + "/storage");
        path = tmp.path() + "/storage/" + kName;
        ASSERT_TRUE(storage->writeBlocking(kName, kFirst));
        settle();
    }
    // Makes the file's copy look long settled (modified an hour ago), as a stored file is by the
    // time pages read it; a copy modified a moment ago is never kept.
    void settle() const { setModified(QDateTime::currentDateTime().addSecs(-3600)); }
    void setModified(const QDateTime& when) const {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    QDateTime modified() const { return QFileInfo(path).lastModified(); }
    static void writeBehind(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    std::optional<QString> read() {
        std::optional<QString> got;
        storage->readText(storage->url(Folder::Storage, kName), [&](QString t) { got = t; });
        drainLater();
        return got;
    }
    QTemporaryDir tmp;
    std::unique_ptr<DesktopStorage> storage;
    QString path;
};

TEST_F(StoredReads, AnUnchangedFileIsReadFromTheDiskOnce) {
    EXPECT_EQ(read(), QString(kFirst));
    EXPECT_EQ(read(), QString(kFirst));
    EXPECT_EQ(read(), QString(kFirst));
    EXPECT_EQ(storage->diskReads(), 1);
}

TEST_F(StoredReads, ACopyModifiedAMomentAgoIsReadEveryTime) {
    // Its times could not tell it from a copy of the same size written in the same instant.
    setModified(QDateTime::currentDateTime());
    EXPECT_EQ(read(), QString(kFirst));
    EXPECT_EQ(read(), QString(kFirst));
    EXPECT_EQ(storage->diskReads(), 2);
}

struct Change {
    const char* label;
    // Changes the file after a read has kept it; the text the next read must give (none: no
    // completion).
    std::function<std::optional<QString>(StoredReads&)> change;
    friend void PrintTo(const Change& c, std::ostream* os) { *os << c.label; }
};

class StoredReadsChanged : public StoredReads, public ::testing::WithParamInterface<Change> {};

// Every new copy has the first one's size, and where it can, its modification time too: only
// what else marks a copy (or the write itself) can tell them apart.
const QByteArray kSecond = "<team>Harbour Gull</team>";
static_assert(sizeof "<team>Harbour Dove</team>" == sizeof "<team>Harbour Gull</team>");

const Change kChanges[] = {
    {"written through the storage",
     [](StoredReads& t) -> std::optional<QString> {
         const QDateTime was = t.modified();
         EXPECT_TRUE(t.storage->writeBlocking(kName, kSecond));
         t.setModified(was);
         return QString(kSecond);
     }},
    {"written through the storage without blocking",
     [](StoredReads& t) -> std::optional<QString> {
         const QDateTime was = t.modified();
         bool done = false;
         t.storage->writeAsync(kName, kSecond, [&](bool ok) { done = ok; });
         EXPECT_TRUE(waitUntil([&] { return done; }));
         t.setModified(was);
         return QString(kSecond);
     }},
    {"copied over from the app folder",
     [](StoredReads& t) -> std::optional<QString> {
         QDir().mkpath(t.tmp.path() + "/app");
         StoredReads::writeBehind(t.tmp.path() + "/app/shipped.xml", kSecond);
         const QDateTime was = t.modified();
         EXPECT_TRUE(t.storage->copy(Folder::App, "shipped.xml", Folder::Storage, kName));
         t.setModified(was);
         return QString(kSecond);
     }},
    {"written by another storage over the same folder",
     [](StoredReads& t) -> std::optional<QString> {
         DesktopStorage other(t.tmp.path() + "/app", t.tmp.path() + "/storage");
         const QDateTime was = t.modified();
         EXPECT_TRUE(other.writeBlocking(kName, kSecond));
         t.setModified(was);
         return QString(kSecond);
     }},
    {"rewritten in place behind its back, its time put back",
     [](StoredReads& t) -> std::optional<QString> {
         const QDateTime was = t.modified();
         StoredReads::writeBehind(t.path, kSecond);
         t.setModified(was);
         return QString(kSecond);
     }},
    {"rewritten behind its back to another size",
     [](StoredReads& t) -> std::optional<QString> {
         StoredReads::writeBehind(t.path, "<team/>");
         return QString("<team/>");
     }},
    {"replaced behind its back by another file, its time put back",
     [](StoredReads& t) -> std::optional<QString> {
         const QDateTime was = t.modified();
         const QString beside = t.path + ".new";
         StoredReads::writeBehind(beside, kSecond);
         {
             QFile f(beside);
             EXPECT_TRUE(f.open(QIODevice::ReadWrite));
             EXPECT_TRUE(f.setFileTime(was, QFileDevice::FileModificationTime));
         }
         EXPECT_TRUE(QFile::remove(t.path));
         EXPECT_TRUE(QFile::rename(beside, t.path));
         return QString(kSecond);
     }},
    {"removed",
     [](StoredReads& t) -> std::optional<QString> {
         EXPECT_TRUE(QFile::remove(t.path));
         return std::nullopt;
     }},
    {"turned into a folder",
     [](StoredReads& t) -> std::optional<QString> {
         EXPECT_TRUE(QFile::remove(t.path));
         EXPECT_TRUE(QDir().mkpath(t.path));
         return std::nullopt;
     }},
};

TEST_P(StoredReadsChanged, TheNextReadGivesTheFileAsItStandsNow) {
    ASSERT_EQ(read(), QString(kFirst));
    ASSERT_EQ(read(), QString(kFirst));
    ASSERT_EQ(storage->diskReads(), 1) << "the first copy was not kept: the case shows nothing";
    const std::optional<QString> want = GetParam().change(*this);
    EXPECT_EQ(read(), want);
    // And what it reads then is what stands from there on.
    EXPECT_EQ(read(), want);
}

INSTANTIATE_TEST_SUITE_P(Changes, StoredReadsChanged, ::testing::ValuesIn(kChanges), cases::ByLabel());

} // namespace
