// The team backgrounds: `mc` tinted whole in the club's colour as the stored team data file
// gives it, read again on every return to the first frame; a missing or broken file changes
// nothing, an empty one tints it black. And the app's own page headers in the club's colours.
#include "root_harness.h"

#include "shell/TeamBackground.h"
#include "stage/Renderer.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using platform::Folder;
using shell::TeamBackground;
using stage::ColorTransform;

const QString kFixtureArt = QStringLiteral(DUGBY_FIXTURES "/backgrounds");
const QString kTeamFile = QStringLiteral("data/currentMLB.xml");
constexpr double kDesignedAlpha = 0.5; // of the fixture's `mc`

QByteArray teamFile(const QByteArray& infoBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mlb><Info>" + infoBody + "</Info></mlb>";
}

const stage::DisplayObject* mc(const TeamBackground& bg) { return bg.childByName(QStringLiteral("mc")).get(); }

// What `mc` shows: the tint given to it, or none (its designed colours, at its designed opacity).
void expectTint(const stage::DisplayObject* m, std::optional<quint32> rgb) {
    ASSERT_TRUE(m);
    if (rgb) {
        EXPECT_EQ(m->colorTransform(), ColorTransform::fromColor(*rgb));
        EXPECT_EQ(m->alpha(), 1); // the designed opacity goes with the designed colours
    } else {
        EXPECT_FALSE(m->colorTransform());
        EXPECT_EQ(m->alpha(), kDesignedAlpha);
    }
}

class Backgrounds : public ::testing::Test {
protected:
    Backgrounds() {
        runtime.symbols().loadArt(kFixtureArt);
        shell::registerClasses(runtime.symbols());
    }
    std::shared_ptr<TeamBackground> create(const QString& cls) {
        auto bg = runtime.symbols().createAs<TeamBackground>(cls);
        EXPECT_TRUE(bg) << cls.toStdString();
        return bg;
    }
    // Back to the first frame from the second: the read starts again.
    static void returnToFirstFrame(TeamBackground& bg) {
        bg.gotoAndStop(2);
        bg.gotoAndStop(1);
    }
    void store(const QByteArray& bytes) { fakes.storage->put(Folder::Storage, kTeamFile, bytes); }

    platform::testing::FakeServices fakes;
    stage::Runtime runtime;
};

TEST_F(Backgrounds, EachTakesItsOwnColourOrKeepsItsDesignWithoutADocument) {
    const struct {
        const char* label;
        std::optional<QByteArray> file; // none: no stored file
        std::optional<quint32> bg, primary;
    } cases[] = {
        {"green", teamFile("<bgColor>0x00FF00</bgColor><primaryColor>255</primaryColor>"), 0x00FF00, 0x0000FF},
        {"webColour", teamFile("<bgColor>#00FF00</bgColor><primaryColor>0x00FF00</primaryColor>"), 0x000000, 0x00FF00},
        {"missingElement", teamFile("<primaryColor>-1</primaryColor>"), 0x000000, 0xFFFFFF},
        {"minusOne", teamFile("<bgColor>-1</bgColor>"), 0xFFFFFF, 0x000000},
        // A stored file with nothing in it is a document without Info: black.
        {"emptyFile", QByteArray(), 0x000000, 0x000000},
        {"onlyBlanks", QByteArray(" \n\t\r\n "), 0x000000, 0x000000},
        {"onlyDeclaration", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"), 0x000000, 0x000000},
        {"noFile", std::nullopt, std::nullopt, std::nullopt},
        {"notXml", teamFile("<bgColor>0x00FF00</bgColor>").chopped(8), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.file)
            store(*c.file);
        else
            fakes.storage->remove(Folder::Storage, kTeamFile);
        const auto bg = create(QStringLiteral("lad_bg_1"));
        const auto primary = create(QStringLiteral("lad_bg2_180"));
        ASSERT_TRUE(bg && primary);
        expectTint(mc(*bg), std::nullopt); // until the read completes
        fakes.deliver();
        expectTint(mc(*bg), c.bg);
        expectTint(mc(*primary), c.primary);
    }
}

TEST_F(Backgrounds, TheTintKeepsTheArtworksOwnOpacityAndSparesTheOtherParts) {
    store(teamFile("<bgColor>0x00FF00</bgColor>"));
    const auto bg = create(QStringLiteral("lad_bg_1"));
    ASSERT_TRUE(bg);
    fakes.deliver();
    // Drawn over white: the opaque half is solid green, the half-transparent half is green at
    // half strength, and the part beside `mc` keeps its yellow.
    const QImage drawn = stage::Renderer().renderToImage(*bg, QSize(80, 30));
    const auto near = [](QRgb got, QRgb want) {
        return std::abs(qRed(got) - qRed(want)) <= 3 && std::abs(qGreen(got) - qGreen(want)) <= 3
               && std::abs(qBlue(got) - qBlue(want)) <= 3;
    };
    EXPECT_TRUE(near(drawn.pixel(20, 10), qRgb(0, 255, 0))) << std::hex << drawn.pixel(20, 10);
    EXPECT_TRUE(near(drawn.pixel(60, 10), qRgb(128, 255, 128))) << std::hex << drawn.pixel(60, 10);
    EXPECT_TRUE(near(drawn.pixel(40, 25), qRgb(255, 204, 0))) << std::hex << drawn.pixel(40, 25);
}

TEST_F(Backgrounds, ReadsAgainOnEveryReturnToTheFirstFrameOnly) {
    store(teamFile("<bgColor>0x00FF00</bgColor>"));
    const auto bg = create(QStringLiteral("lad_bg_1"));
    ASSERT_TRUE(bg);
    fakes.deliver();
    expectTint(mc(*bg), 0x00FF00);

    // A newer file changes nothing while the clip stays where it is, nor on another frame.
    store(teamFile("<bgColor>255</bgColor>"));
    bg->gotoAndStop(2);
    fakes.deliver();
    expectTint(mc(*bg), 0x00FF00);
    bg->gotoAndStop(1);
    fakes.deliver();
    expectTint(mc(*bg), 0x0000FF);

    // A broken or missing file leaves the tint of the read before.
    store("<mlb><Info><bgColor>0xFF0000</bgColor></Info>");
    returnToFirstFrame(*bg);
    fakes.deliver();
    expectTint(mc(*bg), 0x0000FF);
    fakes.storage->remove(Folder::Storage, kTeamFile);
    returnToFirstFrame(*bg);
    fakes.deliver();
    expectTint(mc(*bg), 0x0000FF);
}

// The app's own art: every page header and panel band on show takes the club's colours.
TEST(BackgroundsInTheApp, PageAndPanelBandsTakeTheClubsColours) {
    roottest::Doubles app;
    app.fakes.storage->put(Folder::Storage, kTeamFile,
                           teamFile("<primaryColor>0x002D72</primaryColor><bgColor>0xFF5910</bgColor>"));
    app.launchOn(shell::pages::kCodeScores);
    app.fakes.deliver();

    std::vector<const TeamBackground*> found;
    std::function<void(const stage::DisplayObject&)> walk = [&](const stage::DisplayObject& o) {
        if (const auto* bg = dynamic_cast<const TeamBackground*>(&o))
            found.push_back(bg);
        if (const auto* c = dynamic_cast<const stage::Container*>(&o))
            for (const auto& child : c->children())
                walk(*child);
    };
    walk(*app.root);
    int primary = 0, second = 0;
    for (const TeamBackground* bg : found) {
        const bool isPrimary = bg->colourElement() == "Info/primaryColor";
        (isPrimary ? primary : second)++;
        ASSERT_TRUE(mc(*bg));
        EXPECT_EQ(mc(*bg)->colorTransform(), ColorTransform::fromColor(isPrimary ? 0x002D72 : 0xFF5910));
    }
    // The page's band and its options panel's.
    EXPECT_GE(primary, 2);
    EXPECT_GE(second, 2);
}

} // namespace
