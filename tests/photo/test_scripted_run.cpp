// The real app, driven by a script: a photo chosen through the `choose` step is saved, stamped,
// into a temporary photo folder, and the dump names the picture added.
#include "photo/PhotoBooth.h"
#include "platform/testing/FakeMedia.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes the missing parent folders first, since QFile::open creates the file but not its path. A
// failed ASSERT leaves this helper and not the calling test, which goes on without the file. The
// QFile destructor closes and flushes the file on return, so the bytes are on disk before the app
// is started.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The first node named `name`, depth first.
QJsonObject findNode(const QJsonObject& n, const QString& name) {
    // A node is tested before its children, so an outer match wins over one nested inside it.
    if (n.value("name").toString() == name)
        return n;
    for (const auto& c : n.value("children").toArray())
        if (const QJsonObject found = findNode(c.toObject(), name); !found.isEmpty())
            return found;
    // An empty object stands for "not found". Reading a value from it gives an empty string, false
    // or 0 and no error, so an expectation on a missing node fails by its value.
    return {};
}

TEST(PhotoScriptedRun, AChosenPhotoIsSavedIntoThePhotoFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The app opens on the photo booth (page code 7) with a stored team data file.
    write(dir.filePath("storage/defaultView.xml"),
          "<favorite><teamID><type XPOSITION =\"7\"></type></teamID></favorite>");
    write(dir.filePath("storage/data/currentMLB.xml"),
          "<team><Info><teamCity>Boston</teamCity><awayColor>0xBD3039</awayColor></Info></team>");
    // 1200 x 800 has the picture's own shape: both sides divided by 1.25 give 960 x 640. The photo
    // therefore fills the saved picture, and photoHolder is 960 wide in the dump.
    write(dir.filePath("photo.png"), platform::testing::pngBytes(1200, 800, Qt::blue));
    // The search tap comes before the choose step that hands over the photo, and the save tap
    // follows once the photo has had time to load. The longer wait before the dump lets the save
    // finish, so that the dump can list the added picture.
    write(dir.filePath("script.txt"), "wait 500\n"
                                      "tapname mcPanel.picImporterMC.btnSearch\n"
                                      "choose photo.png\n"
                                      "wait 800\n"
                                      "tapname mcPanel.ladArtLand.btnSave\n"
                                      "wait 2000\n"
                                      "dump out/dump.json\n"
                                      "snapshot out/shot.png\n");
    QProcess app;
    // The script's path and the files named in its steps are relative, so the app has to run
    // inside the temporary folder. The dump is read back from there below.
    app.setWorkingDirectory(dir.path());
    // Nothing is downloaded: the content server is a closed port.
    app.start(QStringLiteral(DUGBY_APP_BINARY),
              {"--storage", dir.filePath("storage"), "--photo-folder", dir.filePath("pictures"), "--content-server",
               "http://127.0.0.1:9", "--script", "script.txt"});
    // False when the app could not start or is still running after 60 seconds; the exit code means
    // something only once the process has ended.
    ASSERT_TRUE(app.waitForFinished(60000));
    ASSERT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    // The test does not know the picture's file name beforehand, so it lists the folder. Asking
    // for exactly one file also catches a double save, and the name found is compared with the
    // dump below.
    const QStringList saved = QDir(dir.filePath("pictures")).entryList({"*.png"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const QString picture = QDir(dir.filePath("pictures")).filePath(saved.first());
    const QImage image(picture);
    ASSERT_EQ(image.size(), QSize(960, 640));
    EXPECT_EQ(image.pixelColor(480, 300), QColor(Qt::blue)); // the photo
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));    // the postcard's edge

    QFile f(dir.filePath("out/dump.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject dump = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonObject library = dump.value("services").toObject().value("photoLibrary").toObject();
    EXPECT_EQ(library.value("added").toArray(), QJsonArray{QFileInfo(picture).absoluteFilePath()});
    EXPECT_FALSE(library.value("browsing").toBool());
    const QJsonObject root = dump.value("root").toObject();
    EXPECT_EQ(findNode(root, "infoBox").value("text").toString(), photo::funStuff_110::kSaved);
    const QJsonObject stamp = findNode(root, "stamp");
    EXPECT_EQ(stamp.value("class").toString(), "StampMc");
    EXPECT_TRUE(stamp.value("visible").toBool());
    EXPECT_EQ(findNode(stamp, "cityNamePhoto").value("text").toString(), "Boston");
    // The stored 0xBD3039 comes back in the dump as #bd3039, which shows that the text was read as
    // a number and reached the field.
    EXPECT_EQ(findNode(stamp, "cityNamePhoto").value("textColor").toString(), "#bd3039");
    EXPECT_EQ(findNode(root, "photoHolder").value("width").toDouble(), 960);
}

TEST(PhotoScriptedRun, AStepWithNoFileEndsTheRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file named by this step is not created, so the choose step itself has to fail. No stored
    // view or team data is written either, as the run should end before they matter.
    write(dir.filePath("script.txt"), "choose missing.png\n");
    QProcess app;
    app.setWorkingDirectory(dir.path());
    app.start(QStringLiteral(DUGBY_APP_BINARY), {"--storage", dir.filePath("storage"), "--photo-folder",
                                                 dir.filePath("pictures"), "--content-server", "http://127.0.0.1:9",
                                                 "--script", "script.txt"});
    ASSERT_TRUE(app.waitForFinished(60000));
    // The exit code tells a script that stopped from a run that completed, which ends with 0 in
    // the test above. The message counts script lines from 1 and quotes the step as written.
    EXPECT_EQ(app.exitCode(), 2);
    EXPECT_TRUE(app.readAllStandardError().contains("line 1: choose missing.png finds no file"));
}

} // namespace
