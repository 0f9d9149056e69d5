#pragma once
// What the photo booth's tests share: the app's art with the shell's and the photo booth's
// classes, a booth put on the stage over the services' doubles (their completions delivered by
// the test), taps through the stage as a finger makes them, and the photos handed over.

#include "photo/Classes.h"
#include "photo/PhotoBooth.h"
#include "platform/testing/FakeServices.h"
#include "shell/Classes.h"
#include "stage/Runtime.h"
#include "stage/ScriptRunner.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

#include <gtest/gtest.h>

namespace boothtest {

using photo::funStuff_110;

// The booth's parts, by their paths from the booth.
inline const QString kImporter = QStringLiteral("mcPanel.picImporterMC");
inline const QString kRotater = QStringLiteral("mcPanel.picRotaterMC");
inline const QString kLand = QStringLiteral("mcPanel.ladArtLand");
inline const QString kPor = QStringLiteral("mcPanel.ladArtPor");
inline const QString kStrip = QStringLiteral("mcPanel.photoBotTrans");
inline const QString kSearch = QStringLiteral("mcPanel.picImporterMC.btnSearch");
inline const QString kCapture = QStringLiteral("mcPanel.picImporterMC.captureBtn");
inline const QString kRotate = QStringLiteral("mcPanel.picRotaterMC.rotateBTN");
inline const QString kReset = QStringLiteral("mcPanel.picRotaterMC.resetBTN");
inline const QString kSave = QStringLiteral("mcPanel.ladArtLand.btnSave");
inline const QString kSaveLAL = QStringLiteral("mcPanel.ladArtLand.btnSaveLAL");
inline const QString kSavePor = QStringLiteral("mcPanel.ladArtPor.btnSavePor");
inline const QString kSaveLALPor = QStringLiteral("mcPanel.ladArtPor.btnSaveLALPor");

inline QByteArray teamData(const QString& city = QStringLiteral("New York"),
                           const QString& awayColor = QStringLiteral("0xFF5910")) {
    return "<team><Info><teamID XPOSITION=\"19\"/><teamCity>" + city.toUtf8() + "</teamCity><awayColor>"
           + awayColor.toUtf8() + "</awayColor></Info></team>";
}

inline bool isWithin(const stage::DisplayObject* o, const stage::DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

struct Booth {
    explicit Booth(int screenHeight = funStuff_110::kTallScreenHeight) {
        fakes.camera->setSupported(true);
        fakes.storage->put(platform::Folder::Storage, "data/currentMLB.xml", teamData());
        runtime.symbols().loadArt(stage::SymbolLibrary::defaultArtFolder());
        shell::registerClasses(runtime.symbols());
        photo::registerClasses(runtime.symbols());
        runtime.stage().setScreenSize(QSize(640, screenHeight));
    }
    ~Booth() {
        if (booth)
            runtime.stage().removeChild(booth.get());
    }

    // Builds the booth (its set-up runs) and delivers what its parts read.
    funStuff_110& build() {
        booth = runtime.symbols().createAs<funStuff_110>(funStuff_110::kSymbol);
        EXPECT_TRUE(booth);
        runtime.stage().addChild(booth);
        fakes.deliver();
        return *booth;
    }

    stage::DisplayObject* find(const QString& path) const { return stage::ScriptRunner::findPath(*booth, path); }
    double y(const QString& path) const {
        const auto* o = find(path);
        EXPECT_TRUE(o) << path.toStdString();
        return o ? o->y() : qQNaN();
    }
    bool shown(const QString& path) const {
        const auto* o = find(path);
        EXPECT_TRUE(o) << path.toStdString();
        return o && o->visible();
    }
    QString message() const {
        const auto* text = dynamic_cast<const stage::TextField*>(find(QStringLiteral("mcPanel.infoBox")));
        EXPECT_TRUE(text);
        return text ? text->text() : QString();
    }

    // A press and a release at the centre of the part, through the stage; fails when another
    // part lies over it there.
    void tap(const QString& path) {
        const auto* target = find(path);
        ASSERT_TRUE(target) << path.toStdString();
        const QPointF at = target->bounds(nullptr).center();
        ASSERT_TRUE(isWithin(runtime.stage().pointerTarget(at), target))
            << path.toStdString() << " is covered at " << at.x() << ", " << at.y();
        runtime.stage().pointerDown(at);
        runtime.stage().pointerUp(at);
    }
    // Taps, then delivers what the tap started.
    void tapAndDeliver(const QString& path) {
        tap(path);
        fakes.deliver();
    }

    // A photo of w x h pixels in one colour, from the library or the camera.
    void libraryPhoto(int w, int h, QColor colour = Qt::red) {
        fakes.photoLibrary->willSelect(platform::testing::pngBytes(w, h, colour));
        tapAndDeliver(QStringLiteral("mcPanel.picImporterMC.btnSearch"));
    }
    void cameraPhoto(int w, int h, QColor colour = Qt::red) {
        fakes.camera->willCapture(platform::testing::pngBytes(w, h, colour));
        tapAndDeliver(QStringLiteral("mcPanel.picImporterMC.captureBtn"));
    }
    // Lets the panels' tweens finish.
    void settle() { runtime.advance(600); }

    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
    std::shared_ptr<funStuff_110> booth;
};

} // namespace boothtest
