// The app killed at random moments while it stores a large team file from a local test server:
// every stored file is always the old copy, the new copy or absent, never torn, and no temporary
// file outlives the next start.
#include "demo/server/ContentServer.h"
#include "shell/StartPage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

const std::string kTeamPath = "/assets/mlb/NYM13.xml";

std::optional<QByteArray> readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A well-formed team file of about `kilobytes`, its filler telling one copy from another.
QByteArray teamFile(char fill, int kilobytes) {
    return "<team><Info><mascot>" + QByteArray(kilobytes * 1024, fill) + "</mascot></Info></team>\n";
}

// What the storage folder holds besides the stored files themselves.
QStringList strayFiles(const QString& storage) {
    QStringList stray;
    const QStringList known = {"defaultView.xml", "data", "data/currentMLB.xml", "data/coords.xml"};
    QDir root(storage);
    for (const QString& name : root.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!known.contains(name))
            stray << name;
    for (const QString& name : QDir(storage + "/data").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!known.contains("data/" + name))
            stray << "data/" + name;
    return stray;
}

TEST(StoredFileCrash, KilledWhileStoringLeavesTheOldCopyTheNewOneOrNone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString appFolder = dir.filePath("app"), storage = dir.filePath("storage");
    const QByteArray oldTeam = teamFile('o', 1500), newTeam = teamFile('n', 1800);
    const QByteArray oldPositions = "<coords><mlb XPOSITION=\"-800\" YPOSITION=\"0\"/></coords>";
    const QByteArray newPositions = "<coords><mlb XPOSITION=\"-2400\" YPOSITION=\"0\"/></coords>";

    demo::ContentServer server(dir.filePath("served").toStdString());
    server.setBody(kTeamPath, newTeam.toStdString(), "text/xml");
    server.setBody("/coords.xml", newPositions.toStdString(), "text/xml");
    ASSERT_TRUE(server.start(0));
    const QByteArray address = QByteArray::fromStdString(server.address());
    writeFile(appFolder + "/settings.xml", "<news><Info><team link=\"" + address + QByteArray::fromStdString(kTeamPath)
                                               + "\"/><version>14.5.0</version></Info></news>");
    writeFile(appFolder + "/defaultView.xml", shell::StartPage::text(0));

    auto launch = [&](QProcess& app) {
        app.start(QStringLiteral(DUGBY_APP_BINARY),
                  {"--app-folder", appFolder, "--storage", storage, "--content-server", QString::fromUtf8(address),
                   "--offscreen"});
        return app.waitForStarted(20000);
    };

    // Page code 8 makes no jump: the playhead runs through every page frame, each starting a
    // refresh, so a start stores the team file several times.
    const QByteArray runOn = shell::StartPage::text(8);
    std::mt19937 random(20260315); // the same moments every run
    QElapsedTimer elapsed;
    elapsed.start();
    int kills = 0, withNew = 0, withOld = 0, without = 0;
    // A fixed number of kills, bounded in time too for a slow (sanitizer) build.
    for (; kills < 24 && elapsed.elapsed() < 40000; ++kills) {
        // Each round starts from the old copies, or none, and a start page that runs on.
        const bool stored = kills % 3 != 2;
        QDir(storage + "/data").removeRecursively();
        if (stored) {
            writeFile(storage + "/data/currentMLB.xml", oldTeam);
            writeFile(storage + "/data/coords.xml", oldPositions);
        }
        writeFile(storage + "/defaultView.xml", runOn);

        QProcess app;
        ASSERT_TRUE(launch(app));
        // Until the refreshes are stored: the app's start-up, then six downloads and writes.
        const int waitMs = std::uniform_int_distribution<int>(0, 350)(random);
        const bool ended = app.waitForFinished(waitMs);
        ASSERT_FALSE(ended) << app.readAllStandardError().toStdString();
        app.kill();
        ASSERT_TRUE(app.waitForFinished(20000));

        SCOPED_TRACE("killed after " + std::to_string(waitMs) + " ms");
        const auto team = readFile(storage + "/data/currentMLB.xml");
        EXPECT_TRUE(team == newTeam || (stored ? team == oldTeam : !team)) << "torn team file, "
                                                                            << (team ? team->size() : -1) << " bytes";
        const auto positions = readFile(storage + "/data/coords.xml");
        EXPECT_TRUE(positions == newPositions || (stored ? positions == oldPositions : !positions))
            << "torn positions file";
        (team == newTeam ? withNew : team ? withOld : without)++;
        if (HasFailure())
            break;
    }
    EXPECT_GE(kills, 8);
    std::cout << "[          ] " << kills << " kills: " << withNew << " with the new copy, " << withOld
              << " with the old, " << without << " with none\n";

    // A start after the kills runs to its end: every copy stored, nothing left beside them.
    QProcess app;
    ASSERT_TRUE(launch(app));
    QElapsedTimer settle;
    settle.start();
    while (readFile(storage + "/data/currentMLB.xml") != newTeam && settle.elapsed() < 20000)
        QThread::msleep(20);
    QThread::msleep(300);
    app.kill();
    app.waitForFinished(20000);
    EXPECT_EQ(readFile(storage + "/data/currentMLB.xml"), newTeam);
    EXPECT_EQ(strayFiles(storage), QStringList());
}

} // namespace
