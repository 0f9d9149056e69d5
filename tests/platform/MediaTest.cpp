// The desktop photo library (the Pictures folder), picture loads and the camera.
#include "platform/DesktopCamera.h"
#include "platform/DesktopHttp.h"
#include "platform/DesktopPhotoLibrary.h"
#include "platform/DesktopPictures.h"
#include "platform/testing/FakeMedia.h"
#include "Support.h"

#include "demo/server/ContentServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::drainLater;
using testsupport::waitUntil;

namespace {

// Drives the photo library, picture loads and the camera through the handles they give out, and
// checks what their callbacks report. Results arrive through the Qt event loop, so a test starts
// an operation, then pumps with waitUntil until a callback has changed a local variable, or calls
// drainLater before asserting that nothing came. The chooser is found by polling the application's
// top-level widgets, since browseForImage returns no dialog; a null result means none became
// visible before the wait ended.
QFileDialog* openChooser() {
    QFileDialog* found = nullptr;
    waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                found = d;
        return found != nullptr;
    }, 5000);
    return found;
}

class PhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // folder that was not created.
        ASSERT_TRUE(tmp.isValid());
        // The folder is only named here. The save test leaves its creation to the library, while
        // the browse test makes it first to put a photo in.
        pictures = tmp.path() + "/Pictures";
    }
    QTemporaryDir tmp;
    QString pictures;
};

TEST_F(PhotoLibraryTest, AddSavesAPngOfItsOwnInThePicturesFolderAndCompletesLater) {
    platform::DesktopPhotoLibrary library(pictures);
    EXPECT_TRUE(library.supportsAddBitmap());
    auto handle = library.open();
    int complete = 0, errors = 0;
    handle->onComplete = [&] { ++complete; };
    handle->onError = [&](const QString&) { ++errors; };
    QImage landscape(960, 640, QImage::Format_RGB32);
    landscape.fill(Qt::blue);
    handle->addBitmap(landscape);
    handle->addBitmap(landscape);
    // Both saves are already asked for, yet the count must still be 0: a completion called inside
    // addBitmap would show up here.
    EXPECT_EQ(complete, 0);
    ASSERT_TRUE(waitUntil([&] { return complete == 2; }));
    const QStringList files = QDir(pictures).entryList({"*.png"}, QDir::Files);
    ASSERT_EQ(files.size(), 2); // two saves, two pictures
    const QImage saved(pictures + "/" + files[0]);
    EXPECT_EQ(saved.size(), QSize(960, 640));
    EXPECT_EQ(saved.pixel(5, 5), qRgb(0, 0, 255));

    handle->addBitmap(QImage()); // nothing to save
    ASSERT_TRUE(waitUntil([&] { return errors == 1; }));
    // The null picture is reported through onError alone, so the count stays at the two real
    // saves.
    EXPECT_EQ(complete, 2);
}

TEST_F(PhotoLibraryTest, BrowseHandsOverTheChosenImageOrCancels) {
    QDir().mkpath(pictures);
    const QByteArray png = platform::testing::pngBytes(40, 60);
    QFile f(pictures + "/photo.png");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
    f.close();

    platform::DesktopPhotoLibrary library(pictures);
    auto handle = library.open();
    // An optional tells "nothing chosen yet" apart from a chosen file that happens to be empty.
    std::optional<QByteArray> chosen;
    int cancels = 0;
    handle->onSelect = [&](const QByteArray& b) { chosen = b; };
    handle->onCancel = [&] { ++cancels; };

    handle->browseForImage();
    QFileDialog* chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    // Both sides go through QDir so that two spellings of the same folder compare equal.
    EXPECT_EQ(QDir(chooser->directory()).absolutePath(), QDir(pictures).absolutePath());
    chooser->selectFile(pictures + "/photo.png");
    static_cast<QDialog*>(chooser)->accept(); // the chooser's own accept is protected
    ASSERT_TRUE(waitUntil([&] { return chosen.has_value(); }));
    // The handle delivers the file's bytes as they stand, still PNG encoded, not a decoded
    // picture.
    EXPECT_EQ(*chosen, png);

    handle->browseForImage();
    chooser = openChooser();
    ASSERT_NE(chooser, nullptr);
    chooser->reject();
    ASSERT_TRUE(waitUntil([&] { return cancels == 1; }));

    // A handle dropped while its chooser is open takes the chooser with it.
    handle->browseForImage();
    ASSERT_NE(openChooser(), nullptr);
    handle.reset();
    // Queued events run first, so a cancel notice posted by the closing chooser would be counted
    // before the checks below.
    drainLater();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QFileDialog*>(w) && w->isVisible());
    // Dropping the handle is not a cancel: the count stays at 1 from the rejected chooser.
    EXPECT_EQ(cancels, 1);
}

TEST(Pictures, DecodeHandedOverBytesOnlyWhileTheLoadLives) {
    // Bytes handed over directly need no download, so this test gives no HTTP service.
    platform::DesktopPictures pictures(nullptr);
    auto load = pictures.create();
    std::optional<QSize> size;
    int errors = 0;
    load->onComplete = [&](const QImage& img) { size = img.size(); };
    load->onError = [&] { ++errors; };
    load->loadBytes(platform::testing::jpegBytes(64, 48));
    EXPECT_FALSE(size);
    ASSERT_TRUE(waitUntil([&] { return size.has_value(); }));
    EXPECT_EQ(*size, QSize(64, 48));

    // The same load is used again after a success. Bytes with a GIF signature but no picture
    // behind it give one error and the empty array gives the second.
    load->loadBytes("GIF89a but not really");
    load->loadBytes({});
    ASSERT_TRUE(waitUntil([&] { return errors == 2; }));

    // A load dropped before its decoding ends hears nothing.
    bool heard = false;
    {
        platform::DesktopPictures other(nullptr);
        auto dropped = other.create();
        dropped->onComplete = [&](const QImage&) { heard = true; };
        // Four million pixels make it likely that decoding is still under way when the load is
        // dropped on the next line.
        dropped->loadBytes(platform::testing::pngBytes(2000, 2000));
        dropped.reset();
    } // waits for the decoding under way
    drainLater();
    EXPECT_FALSE(heard);
}

TEST(Pictures, PictureFromAnAddressArrivesDecoded) {
    QTemporaryDir root;
    QFile f(root.path() + "/pic.png");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::testing::pngBytes(120, 80));
    f.close();
    demo::ContentServer server(root.path().toStdString());
    // Port 0 asks the system for any free port, so the address can only be read after the start.
    ASSERT_TRUE(server.start(0));
    const QString base = QString::fromStdString(server.address());

    // The test keeps its own share of the HTTP service because it asks for the number of open
    // requests further down.
    auto http = std::make_shared<platform::DesktopHttp>();
    platform::DesktopPictures pictures(http);
    auto load = pictures.create();
    std::optional<QSize> size;
    int errors = 0;
    load->onComplete = [&](const QImage& img) { size = img.size(); };
    load->onError = [&] { ++errors; };
    load->load(base + "/pic.png");
    ASSERT_TRUE(waitUntil([&] { return size.has_value(); }));
    EXPECT_EQ(*size, QSize(120, 80));
    load->load(base + "/missing.png"); // a failed download gives no notice
    // With no callback to wait for, the end of the request is seen by the in-flight count falling
    // to 0. The drain after it gives a late error notice its chance to arrive before the count is
    // checked.
    ASSERT_TRUE(waitUntil([&] { return http->inFlight() == 0; }));
    drainLater();
    EXPECT_EQ(errors, 0);
}

TEST(Camera, WithoutACameraLaunchingDoesNothing) {
    platform::DesktopCamera camera;
    // With a real camera present, launching could open a window and wait for a person, so the test
    // is skipped there.
    if (camera.supported())
        GTEST_SKIP() << "this machine has a camera";
    auto handle = camera.open();
    bool heard = false;
    handle->onComplete = [&](const QByteArray&) { heard = true; };
    handle->onCancel = [&] { heard = true; };
    handle->launch();
    drainLater();
    EXPECT_FALSE(heard);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << "a window opened";
}

} // namespace
