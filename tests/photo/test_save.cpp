// The saved pictures: the container drawn in its own coordinates into an opaque white picture of
// 960 x 640 or 640 x 960, the photo where photoHolder places it and every shown stamp over it.
#include "booth_harness.h"

#include <QImage>

using boothtest::Booth;
using namespace boothtest;
using photo::funStuff_110;

namespace {


const QColor kNavy(0x0b, 0x25, 0x45);

// Colours compared channel by channel, within a little for edges drawn smoothly.
::testing::AssertionResult near(const QImage& image, int x, int y, QColor want, int tolerance = 6) {
    const QColor got = image.pixelColor(x, y);
    if (std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance
        && std::abs(got.blue() - want.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << got.name().toStdString() << ", not "
                                         << want.name().toStdString();
}

const QImage& lastSaved(const Booth& b) {
    static const QImage none;
    const auto& added = b.fakes.photoLibrary->added();
    EXPECT_FALSE(added.empty());
    return added.empty() ? none : added.back();
}

TEST(PhotoBoothSavedPicture, ASmallPhotoKeepsItsSizeInTheCornerOfAWhitePicture) {
    Booth b;
    b.build();
    b.libraryPhoto(200, 100, Qt::red);
    b.tapAndDeliver(kSaveLAL);
    const QImage& saved = lastSaved(b);
    EXPECT_EQ(saved.size(), QSize(960, 640));
    EXPECT_FALSE(saved.hasAlphaChannel());
    EXPECT_TRUE(near(saved, 100, 50, Qt::red));
    EXPECT_TRUE(near(saved, 198, 98, Qt::red));
    EXPECT_TRUE(near(saved, 202, 50, Qt::white));
    EXPECT_TRUE(near(saved, 100, 102, Qt::white));
    EXPECT_TRUE(near(saved, 480, 300, Qt::white));
    // The second style's frame lies over the photo's edge.
    EXPECT_TRUE(near(saved, 8, 50, kNavy));
}

TEST(PhotoBoothSavedPicture, ALargeLandscapePhotoFillsTheLandscapePictureUnderTheStamp) {
    Booth b;
    b.build();
    b.libraryPhoto(1500, 1000, Qt::blue); // shown 960 x 640
    b.tapAndDeliver(kSave);
    const QImage& saved = lastSaved(b);
    EXPECT_EQ(saved.size(), QSize(960, 640));
    EXPECT_TRUE(near(saved, 480, 300, Qt::blue));
    EXPECT_TRUE(near(saved, 955, 635, Qt::white)); // the postcard's white edge
    EXPECT_TRUE(near(saved, 10, 320, Qt::white));
    EXPECT_FALSE(near(saved, 100, 540, Qt::blue)); // its banner
}

TEST(PhotoBoothSavedPicture, ATurnedLandscapePhotoCoversTheRightOfThePortraitPicture) {
    Booth b;
    funStuff_110& booth = b.build();
    b.libraryPhoto(300, 200, Qt::green); // a = 300, b = 200 shown
    b.tap(kRotate);
    b.settle();
    b.tapAndDeliver(kSaveLALPor);
    const QImage& saved = lastSaved(b);
    EXPECT_EQ(saved.size(), QSize(640, 960));
    // x from 640 - 200 to 640, y from 0 to 300.
    EXPECT_TRUE(near(saved, 442, 150, Qt::green));
    EXPECT_TRUE(near(saved, 600, 298, Qt::green));
    EXPECT_TRUE(near(saved, 437, 150, Qt::white));
    EXPECT_TRUE(near(saved, 600, 302, Qt::white));
    EXPECT_TRUE(near(saved, 8, 480, kNavy)); // the stamp's frame
    EXPECT_TRUE(booth.stamp(funStuff_110::Stamp::LALpor)->visible());
    // The container on the screen keeps its own place and scale.
    EXPECT_EQ(booth.container()->y(), 100);
    EXPECT_EQ(booth.container()->scaleX(), 1);
}

TEST(PhotoBoothSavedPicture, ASecondSaveDrawsEveryStampShownSoFar) {
    Booth b;
    funStuff_110& booth = b.build();
    b.libraryPhoto(960, 640, Qt::red);
    b.tapAndDeliver(kSave);
    const QImage first = lastSaved(b);
    EXPECT_TRUE(near(first, 8, 320, Qt::white)); // the postcard's edge alone
    b.tap(kRotate); // brings the portrait styles
    b.settle();
    b.tapAndDeliver(kSavePor);
    b.tap(QStringLiteral("mcPanel.picRotaterMC.resetBTN"));
    b.settle();
    b.tapAndDeliver(kSaveLAL);
    ASSERT_EQ(b.fakes.photoLibrary->added().size(), 3u);
    for (auto s : {funStuff_110::Stamp::Mc, funStuff_110::Stamp::McPor, funStuff_110::Stamp::LAL})
        EXPECT_TRUE(booth.stamp(s)->visible());
    EXPECT_FALSE(booth.stamp(funStuff_110::Stamp::LALpor)->visible());
    const QImage& third = lastSaved(b);
    EXPECT_TRUE(near(third, 8, 320, kNavy));            // the ticket's frame over the postcard's edge
    EXPECT_TRUE(near(third, 19, 320, Qt::white));       // the postcard's edge inside it
    EXPECT_FALSE(near(third, 100, 540, Qt::red));       // the landscape postcard's banner
    EXPECT_TRUE(near(third, 630, 480, Qt::white));      // the portrait postcard's right edge
}

TEST(PhotoBoothSavedPicture, TheStampCarriesTheCityInTheAwayColour) {
    Booth b;
    b.fakes.storage->put(platform::Folder::Storage, "data/currentMLB.xml", boothtest::teamData("Austin", "0x00C000"));
    b.build();
    b.libraryPhoto(960, 640, Qt::white);
    b.tapAndDeliver(kSaveLAL);
    const QImage& saved = lastSaved(b);
    // The city line on the ticket: some of its pixels are the away colour.
    int green = 0;
    for (int y = 486; y < 546; ++y)
        for (int x = 570; x < 838; ++x)
            if (near(saved, x, y, QColor(0x00, 0xc0, 0x00), 10))
                ++green;
    EXPECT_GT(green, 200);
}

} // namespace
