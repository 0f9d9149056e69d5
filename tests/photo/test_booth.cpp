// The photo booth's set-up, its two roads to a photo, turning, its messages and panel places,
// help, exit and its adverts.
#include "booth_harness.h"

#include "stage/Bitmap.h"

#include <functional>

using boothtest::Booth;
using namespace boothtest;
using photo::funStuff_110;

namespace {


// Takes the photo booth from set-up through choosing, turning and saving a photo to help and exit,
// mostly by taps on the stage. Each test owns a Booth, whose build() must run before parts are
// looked up. A tap starts a request and deliver() completes it, so tests that look at the state in
// between tap without delivering. Some panel moves happen at once and others are tweens, which
// settle() lets finish before a rest place is read. The helper here returns the bitmap only if it
// is the holder's sole child, so a leftover earlier photo gives null as well.
const stage::Bitmap* shownPhoto(const funStuff_110& booth) {
    const auto& holder = *booth.photoHolder();
    return holder.numChildren() == 1 ? dynamic_cast<const stage::Bitmap*>(holder.childAt(0).get()) : nullptr;
}

TEST(PhotoBoothSetUp, StacksItsPartsAndRestsItsPanels) {
    Booth b;
    funStuff_110& booth = b.build();
    // Places are counted from the end, so whatever the art puts below these three parts does not
    // matter.
    const int n = booth.numChildren();
    ASSERT_GE(n, 3);
    EXPECT_EQ(booth.childAt(n - 3).get(), booth.container().get());
    EXPECT_EQ(booth.childAt(n - 2)->name(), "mcPanel");
    EXPECT_EQ(booth.childAt(n - 1)->name(), "mcHelp");
    EXPECT_FALSE(b.shown("mcHelp"));
    EXPECT_EQ(booth.container()->y(), 100);
    ASSERT_EQ(booth.container()->numChildren(), 5);
    EXPECT_EQ(booth.container()->childAt(0).get(), booth.photoHolder().get());
    const QStringList classes = {"StampMc", "StampMcPor", "StampLAL", "StampLALpor"};
    const QStringList names = {"stamp", "stampP", "stampLAL", "stampLALp"};
    for (int i = 0; i < 4; ++i) {
        // Child 0 is the photo holder, so stamp i sits at i + 1, above the photo.
        const auto& s = booth.container()->childAt(i + 1);
        EXPECT_EQ(s->className(), classes[i]);
        EXPECT_EQ(s->name(), names[i]);
        EXPECT_FALSE(s->visible());
        EXPECT_EQ(s->x(), 0);
        EXPECT_EQ(s->y(), 0);
    }
    EXPECT_EQ(b.y(kImporter), 450);
    EXPECT_EQ(b.y(kRotater), -300);
    // The style panels' rest places are their designed ones.
    EXPECT_EQ(booth.invisibleLadArtPor(), b.y(kPor));
    EXPECT_EQ(booth.invisibleLadArtLand(), b.y(kLand));
    // The whole list is compared: set-up loads one interstitial and shows none.
    EXPECT_EQ(b.fakes.adverts->calls(), QStringList{"loadInterstitial " + b.fakes.settings->advertUnitInterstitial + " false"});
}

// Equal sides settle the tie: a photo counts as portrait only when its height is greater than its
// width.
TEST(PhotoBoothPhoto, ASquarePhotoIsLandscape) {
    Booth b;
    funStuff_110& booth = b.build();
    // Read before the photo arrives, to prove below that the portrait panel did not move.
    const double porRest = b.y(kPor);
    b.libraryPhoto(500, 500);
    EXPECT_EQ(b.message(), funStuff_110::kLandscape);
    EXPECT_EQ(b.y(kImporter), -450);
    EXPECT_EQ(b.y(kLand), 615);
    EXPECT_EQ(b.y(kStrip), 877);
    EXPECT_EQ(b.y(kPor), porRest);
    const stage::Bitmap* photo = shownPhoto(booth);
    ASSERT_TRUE(photo);
    EXPECT_FALSE(photo->smoothing());
    // The fit would allow 640 / 500 = 1.28, but the scale is capped at 1.
    EXPECT_EQ(photo->scaleX(), 1);
}

TEST(PhotoBoothPhoto, APortraitPhotoBringsThePortraitPanel) {
    Booth b;
    b.build();
    const double landRest = b.y(kLand);
    // One pixel more in height than in width is enough for portrait.
    b.cameraPhoto(300, 301);
    EXPECT_EQ(b.message(), funStuff_110::kPortrait);
    EXPECT_EQ(b.y(kPor), 615);
    EXPECT_EQ(b.y(kStrip), 815);
    EXPECT_EQ(b.y(kLand), landRest);
    EXPECT_EQ(b.fakes.camera->launches(), 1);
}

struct FitCase {
    const char* name;
    // GoogleTest finds this through argument-dependent lookup and prints the case's name in place
    // of the struct's raw bytes.
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
    int w, h;
    double r;
};

class PhotoBoothFit : public ::testing::TestWithParam<FitCase> {};

// Portrait photos fit 640 x 960 upright, landscape ones 960 x 640 on their side; none is
// enlarged.
TEST_P(PhotoBoothFit, ScalesThePhotoToItsFitBox) {
    const FitCase& c = GetParam();
    EXPECT_DOUBLE_EQ(funStuff_110::fitScale(c.w, c.h), c.r);
}

// The smaller of the two side ratios wins. For 1200 x 1000 these are 960 / 1200 = 0.8 and 640 /
// 1000 = 0.64, so 0.64; for 1280 x 1300 they are 640 / 1280 = 0.5 and 960 / 1300 = 0.74, so 0.5.
// At 3000 x 2000 both give 0.32. The last argument turns the case name into the test name, where
// GoogleTest accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoBoothFit,
    ::testing::Values(FitCase{"SmallLandscapeKeepsItsSize", 300, 200, 1}, FitCase{"SmallPortraitKeepsItsSize", 200, 300, 1},
                      FitCase{"LandscapeLimitedByItsWidth", 1920, 640, 0.5}, FitCase{"LandscapeLimitedByItsHeight", 1200, 1000, 0.64},
                      FitCase{"ThreeByTwoFillsTheLandscapeSave", 3000, 2000, 0.32},
                      FitCase{"PortraitLimitedByItsHeight", 640, 1920, 0.5}, FitCase{"PortraitLimitedByItsWidth", 1280, 1300, 0.5},
                      FitCase{"SquareFitsOnItsSide", 1280, 1280, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhotoBoothPhoto, APhotoLoadedAfterARotateShowsTurned) {
    Booth b;
    funStuff_110& booth = b.build();
    // The turn is kept in the holder and not in the photo, so it can be set before there is a
    // photo, and loading one does not undo it.
    b.tap(kRotate);
    b.libraryPhoto(400, 200);
    EXPECT_EQ(booth.photoHolder()->rotation(), 90);
    // A quarter turn sends a holder point (x, y) to (-y, x), off the left edge. Moving the holder
    // by 640 puts it at (640 - y, x), which stays on the screen for a photo no higher than 640.
    EXPECT_EQ(booth.photoHolder()->x(), 640);
    ASSERT_TRUE(shownPhoto(booth));
}

TEST(PhotoBoothPhoto, TheLastPhotoReplacesTheOneShownAndHidesTheStamps) {
    Booth b;
    funStuff_110& booth = b.build();
    b.libraryPhoto(400, 200, Qt::red);
    // Saving is what makes a stamp visible; without this step the last check would pass on a stamp
    // that was hidden from the start.
    b.tapAndDeliver(kSave);
    ASSERT_TRUE(booth.stamp(funStuff_110::Stamp::Mc)->visible());
    b.libraryPhoto(100, 300, Qt::blue);
    const stage::Bitmap* photo = shownPhoto(booth);
    ASSERT_TRUE(photo);
    // The colour tells the two photos apart, since a single bitmap in the holder could also be the
    // old one.
    EXPECT_EQ(photo->image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(booth.stamp(funStuff_110::Stamp::Mc)->visible());
}

TEST(PhotoBoothTurn, TwoRotatesLeaveAQuarterTurnAndResetTurnsBack) {
    Booth b;
    funStuff_110& booth = b.build();
    b.libraryPhoto(400, 200);
    b.tap(kRotate);
    // Rotate sets the angle to 90 and does not add to it, so a second tap changes neither the
    // rotation nor the shift.
    b.tap(kRotate);
    EXPECT_EQ(booth.photoHolder()->rotation(), 90);
    EXPECT_EQ(booth.photoHolder()->x(), 640);
    EXPECT_EQ(booth.photoHolder()->y(), 0);
    // Lets the slides that rotate started come to an end, so that reset begins with the panels at
    // rest.
    b.settle();
    b.tap(kReset);
    EXPECT_EQ(booth.photoHolder()->rotation(), 0);
    EXPECT_EQ(booth.photoHolder()->x(), 0);
    b.settle();
    EXPECT_EQ(b.y(kPor), booth.invisibleLadArtPor());
}

// Where rotate and reset put the panels: the tall places on a screen exactly 1136 pixels high,
// 176 units higher on any other, larger ones included; a shown photo uses the tall ones always.
struct ScreenCase {
    const char* name;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
    int height;
    // The style panel's y, and the strip's y for each orientation. On a screen 1135 high they are
    // 615 - 176 = 439, 815 - 176 = 639 and 877 - 176 = 701.
    double style, stripPortrait, stripLandscape;
};

class PhotoBoothScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PhotoBoothScreens, RotateAndResetPlaceThePanelsByTheScreen) {
    const ScreenCase& c = GetParam();
    Booth b(c.height);
    funStuff_110& booth = b.build();
    b.libraryPhoto(400, 200);
    // These two values are the same in all cases, because placing a photo does not look at the
    // screen height.
    EXPECT_EQ(b.y(kLand), 615);
    EXPECT_EQ(b.y(kStrip), 877);

    b.tap(kRotate);
    EXPECT_EQ(b.message(), funStuff_110::kPortrait);
    // Read before time advances: the strip jumps, while the style panels slide and are read after
    // settle().
    EXPECT_EQ(b.y(kStrip), c.stripPortrait); // at once
    b.settle();
    EXPECT_EQ(b.y(kPor), c.style);
    EXPECT_EQ(b.y(kLand), booth.invisibleLadArtLand());

    b.tap(kReset);
    EXPECT_EQ(b.message(), funStuff_110::kLandscapeOrRotate);
    EXPECT_EQ(b.y(kLand), c.style); // at once, and the tween there holds it
    EXPECT_EQ(b.y(kStrip), c.stripLandscape);
    // Reading the same place again after the tween time shows that nothing carries the landscape
    // panel away afterwards.
    b.settle();
    EXPECT_EQ(b.y(kLand), c.style);
    EXPECT_EQ(b.y(kPor), booth.invisibleLadArtPor());

    // A new photo brings the tall places back even after reset used the shorter screen's.
    b.libraryPhoto(200, 400);
    EXPECT_EQ(b.y(kPor), 615);
    EXPECT_EQ(b.y(kStrip), 815);
}

// The heights on both sides of 1136 pin down an exact comparison: a test for "at least 1136" would
// fail the 1334 case, and a tolerance of one pixel would fail the 1135 case.
INSTANTIATE_TEST_SUITE_P(Cases, PhotoBoothScreens,
                         ::testing::Values(ScreenCase{"Tall", 1136, 615, 815, 877}, ScreenCase{"TwoByThree", 960, 439, 639, 701},
                                           ScreenCase{"OnePixelShort", 1135, 439, 639, 701},
                                           ScreenCase{"Taller", 1334, 439, 639, 701}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhotoBoothTurn, AResetStopsTheSlideThatARotateLeftRunning) {
    Booth b(960);
    b.build();
    b.libraryPhoto(400, 200);
    b.tap(kRotate);
    // Stops partway through the slide, which settle() would have finished.
    b.runtime.advance(100); // ladArtLand is on its way to its rest place
    b.tap(kReset);
    b.settle();
    // If the slide from rotate were still running, it would take the panel on to its rest place
    // after reset had put it at 615 - 176 = 439.
    EXPECT_EQ(b.y(kLand), 439);
}

// Each message of the message line, word for word, after the steps that bring it.
struct MessageCase {
    const char* name;
    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }
    // Receives a booth that is already built, so a case that changes what set-up sees must build a
    // new one itself.
    std::function<void(Booth&)> steps;
    // The cases spell the text out and do not name the booth's constants, so a change to a
    // constant shows up here.
    QString message;
};

class PhotoBoothMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PhotoBoothMessages, ShowsTheMessageWordForWord) {
    const MessageCase& c = GetParam();
    Booth b;
    b.build();
    c.steps(b);
    EXPECT_EQ(b.message(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoBoothMessages,
    ::testing::Values(
        MessageCase{"AsDesigned", [](Booth&) {},
                    QStringLiteral("Take a photo or choose one, then tap a style to stamp and save it.")},
        MessageCase{"NoLibrary",
                    [](Booth& b) {
                        // The finished booth has to leave the stage and be released first, since
                        // library support must be changed before set-up runs. One of the two
                        // supports missing is enough for this message.
                        b.runtime.stage().removeChild(b.booth.get());
                        b.booth.reset();
                        b.fakes.photoLibrary->setSupports(true, false);
                        b.build();
                    },
                    QStringLiteral("Camera Roll browsing or saving not supported.")},
        MessageCase{"SearchClears",
                    [](Booth& b) {
                        // Puts a text on the line first; otherwise an empty line would not show
                        // that the search cleared the designed one.
                        b.fakes.camera->willCancel();
                        b.tapAndDeliver(kCapture);
                        // Not delivered, so it is the tap that clears the line and not the answer
                        // to the browse.
                        b.tap(kSearch);
                    },
                    QString()},
        MessageCase{"CameraCancelled",
                    [](Booth& b) {
                        b.fakes.camera->willCancel();
                        b.tapAndDeliver(kCapture);
                    },
                    QStringLiteral("Camera Cancelled.")},
        MessageCase{"SearchCancelled",
                    [](Booth& b) {
                        b.fakes.photoLibrary->willCancel();
                        b.tapAndDeliver(kSearch);
                    },
                    QStringLiteral("Search Cancelled")},
        MessageCase{"LibraryError",
                    [](Booth& b) {
                        b.fakes.photoLibrary->willFail();
                        b.tapAndDeliver(kSearch);
                    },
                    QStringLiteral("Gallery error. You can only load from Gallery.")},
        MessageCase{"PhotoNotDecoded",
                    [](Booth& b) {
                        // Bytes that cannot be decoded give the same message from the camera as a
                        // failure of the library does.
                        b.fakes.camera->willCapture("not a picture");
                        b.tapAndDeliver(kCapture);
                    },
                    QStringLiteral("Gallery error. You can only load from Gallery.")},
        MessageCase{"Portrait", [](Booth& b) { b.libraryPhoto(10, 20); },
                    QStringLiteral("Your image is in PORTRAIT mode, apply a style.")},
        MessageCase{"Landscape", [](Booth& b) { b.cameraPhoto(20, 10); },
                    QStringLiteral("Your image is in LANDSCAPE mode, apply a style.")},
        MessageCase{"Rotated",
                    [](Booth& b) {
                        b.libraryPhoto(20, 10);
                        b.tap(kRotate);
                    },
                    QStringLiteral("Your image is in PORTRAIT mode, apply a style.")},
        MessageCase{"Reset",
                    [](Booth& b) {
                        b.libraryPhoto(20, 10);
                        // Reset has its own wording, and it appears even when the photo was not
                        // turned before.
                        b.tap(kReset);
                    },
                    QStringLiteral("Your image is in LANDSCAPE mode, apply a style or rotate to PORTRAIT.")},
        MessageCase{"SaveStarted",
                    [](Booth& b) {
                        b.libraryPhoto(20, 10);
                        // Left undelivered to catch the line between the start of the save, which
                        // empties it, and the result.
                        b.tap(kSave);
                    },
                    QString()},
        MessageCase{"Saved",
                    [](Booth& b) {
                        b.libraryPhoto(20, 10);
                        b.tapAndDeliver(kSave);
                    },
                    QStringLiteral("Image saved. You may now find your new image in the Camera Roll of your iDevice.")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhotoBoothLibrary, ACancelBringsTheImporterBackAndEndsTheBrowse) {
    Booth b;
    b.build();
    // A photo moves the importer away to -450, so that its return after the cancel can be seen.
    b.cameraPhoto(20, 10);
    ASSERT_EQ(b.y(kImporter), -450);
    b.fakes.photoLibrary->willCancel();
    b.tapAndDeliver(kSearch);
    EXPECT_EQ(b.y(kImporter), 450);
    EXPECT_TRUE(b.shown("mcPanel"));
    // The browse notices are gone with the cancel: a failed save is no longer reported.
    b.fakes.photoLibrary->setAddsFail(true);
    // The tap empties the line and the failure writes nothing, which is why an empty message is
    // expected and not the gallery error.
    b.tapAndDeliver(kSave);
    EXPECT_EQ(b.message(), QString());
}

TEST(PhotoBoothLibrary, APhotoThatCannotBeDecodedLeavesTheImporterWhereItIs) {
    Booth b;
    b.build();
    b.fakes.photoLibrary->willSelect("no picture");
    b.tapAndDeliver(kSearch);
    EXPECT_EQ(b.message(), funStuff_110::kGalleryError);
    EXPECT_EQ(b.y(kImporter), 450);
    EXPECT_EQ(b.booth->photoHolder()->numChildren(), 0);
    // The user tries again.
    b.libraryPhoto(30, 20);
    EXPECT_EQ(b.message(), funStuff_110::kLandscape);
}

TEST(PhotoBoothLibrary, ACameraPhotoEndsTheLibrarysBrowseNotices) {
    Booth b;
    b.build();
    // Browsing registers the library's notices; the camera photo that follows has to remove them
    // again.
    b.libraryPhoto(30, 20);
    b.cameraPhoto(20, 30);
    // Adding fails: with no error notice registered, nothing reports it.
    b.fakes.photoLibrary->setAddsFail(true);
    // The 20 x 30 photo is portrait, so the portrait panel's save button is the one within reach.
    b.tapAndDeliver(kSavePor);
    EXPECT_EQ(b.message(), QString());
}

TEST(PhotoBoothCamera, AnUnsupportedCameraDoesNothing) {
    Booth b;
    // Overrides the support that the Booth constructor switched on, and does so before the booth
    // is built.
    b.fakes.camera->setSupported(false);
    b.build();
    b.tapAndDeliver(kCapture);
    EXPECT_EQ(b.fakes.camera->launches(), 0);
    EXPECT_EQ(b.message(), QStringLiteral("Take a photo or choose one, then tap a style to stamp and save it."));
}

TEST(PhotoBoothCamera, NoPhotoHandedOverChangesNothing) {
    Booth b;
    b.build();
    // Empty bytes stand for a camera that finishes without a photo, which is a different road from
    // a cancel.
    b.fakes.camera->willCapture(QByteArray());
    b.tapAndDeliver(kCapture);
    EXPECT_EQ(b.y(kImporter), 450);
    EXPECT_EQ(b.booth->photoHolder()->numChildren(), 0);
}

TEST(PhotoBoothLibrary, WithoutTheLibraryOnlyExitTheCameraAndTheRotaterWork) {
    Booth b;
    // Browsing is unsupported while adding is still supported; must be set before build(), as the
    // booth decides at set-up which controls work.
    b.fakes.photoLibrary->setSupports(false, true);
    b.build();
    b.tapAndDeliver(kSearch);
    EXPECT_EQ(b.fakes.photoLibrary->browseCount(), 0);
    b.cameraPhoto(20, 10);
    EXPECT_EQ(b.message(), funStuff_110::kLandscape);
    // Saving stays off although adding is supported and a photo is shown: the missing browse
    // support alone disables it.
    b.tapAndDeliver(kSave);
    EXPECT_TRUE(b.fakes.photoLibrary->added().empty());
    b.tap(QStringLiteral("mcPanel.btnHelp"));
    EXPECT_FALSE(b.shown("mcHelp"));
    b.tap(kRotate);
    EXPECT_EQ(b.booth->photoHolder()->rotation(), 90);
    b.tap(QStringLiteral("mcPanel.btnExit"));
    EXPECT_EQ(b.fakes.lifeCycle->exitCode(), 0);
}

TEST(PhotoBoothSave, AfterASaveThePanelsParkAndTheInterstitialShows) {
    Booth b;
    b.build();
    b.libraryPhoto(30, 20);
    // Drops the interstitial load from set-up, so the list checked below holds just what the save
    // causes.
    b.fakes.adverts->clearCalls();
    b.tap(kSave);
    // The panel is hidden from the tap until the result is delivered, and the success brings it
    // back.
    EXPECT_FALSE(b.shown("mcPanel"));
    b.fakes.deliver();
    EXPECT_TRUE(b.shown("mcPanel"));
    EXPECT_EQ(b.y(kRotater), -300);
    // Both style panels go to 961, whichever of them was in use, so the next photo starts from the
    // same arrangement.
    EXPECT_EQ(b.y(kPor), 961);
    EXPECT_EQ(b.y(kLand), 961);
    EXPECT_EQ(b.y(kStrip), 1036);
    EXPECT_EQ(b.fakes.adverts->calls(), QStringList{"showInterstitial"});
    EXPECT_EQ(b.fakes.adverts->interstitialShows(), 1);
}

// Kept as designed: a save that fails after a camera photo is not reported, since no error
// notice is registered then; the panel stays hidden, while the page's own controls (start over,
// the options panel) still work. A later save that succeeds is reported once.
TEST(PhotoBoothSave, AFailedSaveAfterACameraPhotoShowsNothing) {
    Booth b;
    b.build();
    b.cameraPhoto(30, 20);
    b.fakes.photoLibrary->setAddsFail(true);
    b.tapAndDeliver(kSave);
    EXPECT_EQ(b.message(), QString());
    EXPECT_FALSE(b.shown("mcPanel"));
    b.fakes.photoLibrary->setAddsFail(false);
    stage::Event click{stage::EventType::Click};
    b.booth->saveImgLAL(click); // the panel that holds the button is hidden
    // Cleared after the save has started and before it completes, so that only the completion's
    // calls are counted.
    b.fakes.adverts->clearCalls();
    b.fakes.deliver();
    EXPECT_EQ(b.message(), funStuff_110::kSaved);
    EXPECT_TRUE(b.shown("mcPanel"));
    // One entry, though two saves were started: the failed one must not make the success count
    // twice.
    EXPECT_EQ(b.fakes.adverts->calls(), QStringList{"showInterstitial"});
}

// Here the browse left its error notice registered, so the same failure that goes unreported after
// a camera photo brings a message and the panel back.
TEST(PhotoBoothSave, AFailedSaveAfterALibraryPhotoIsAGalleryError) {
    Booth b;
    b.build();
    b.libraryPhoto(30, 20);
    b.fakes.photoLibrary->setAddsFail(true);
    b.tapAndDeliver(kSave);
    EXPECT_EQ(b.message(), funStuff_110::kGalleryError);
    EXPECT_TRUE(b.shown("mcPanel"));
    EXPECT_EQ(b.y(kLand), 615); // not parked
}

TEST(PhotoBoothHelp, HidesThePhotoUntilTheOverlayIsTapped) {
    Booth b;
    funStuff_110& booth = b.build();
    b.libraryPhoto(30, 20);
    b.tap(QStringLiteral("mcPanel.btnHelp"));
    EXPECT_TRUE(b.shown("mcHelp"));
    EXPECT_FALSE(booth.container()->visible());
    // Help hides the container with the photo and leaves the panel visible beneath the overlay.
    EXPECT_TRUE(b.shown("mcPanel"));
    // Anywhere on the overlay, even over the panel's buttons.
    const QPointF over = b.find(kSave)->bounds(nullptr).center();
    b.runtime.stage().pointerDown(over);
    b.runtime.stage().pointerUp(over);
    EXPECT_FALSE(b.shown("mcHelp"));
    EXPECT_TRUE(booth.container()->visible());
    // Nothing was added to the library, so the tap closed the overlay without reaching the save
    // button under it.
    EXPECT_TRUE(b.fakes.photoLibrary->added().empty());
    // The overlay's listener goes with it, so opening help again does not stack a second one.
    EXPECT_FALSE(b.find("mcHelp")->hasListener(stage::EventType::Click));
}

TEST(PhotoBoothExit, EndsTheAppWithCodeZero) {
    Booth b;
    b.build();
    b.tap(QStringLiteral("mcPanel.btnExit"));
    EXPECT_EQ(b.fakes.lifeCycle->exitCode(), 0);
}

} // namespace
