// The page list and the more-apps list, tapped through their scroll pages: jumps and links on a
// click only, the standings highlight, and the start-page marker from the stored file.
#include "platform/testing/FakeServices.h"
#include "shell/MoreApps.h"
#include "shell/PageList.h"
#include "shell/ScrollPage.h"
#include "shell/StartPage.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using platform::Folder;

// A root timeline of ten frames holding one scroll page, where the options panel puts it.
class Lists : public ::testing::Test {
protected:
    Lists() {
        rt.symbols().loadArt(stage::SymbolLibrary::defaultArtFolder());
        shell::registerListClasses(rt.symbols());
        root->setTotalFrames(10);
        root->gotoAndStop(1);
        rt.stage().addChild(root);
    }
    // Puts the member on the root; the list's read of the start-page file is left waiting.
    std::shared_ptr<stage::Container> show(const char* member) {
        page = rt.symbols().createAs<shell::ScrollPage>(QString::fromLatin1(member));
        EXPECT_TRUE(page);
        page->setPosition(328, 100);
        root->addChild(page);
        return std::dynamic_pointer_cast<stage::Container>(page->content());
    }
    QPointF centre(const stage::Container& list, const char* part) {
        auto p = list.childByName(QString::fromLatin1(part));
        EXPECT_TRUE(p) << part;
        return p ? p->bounds(nullptr).center() : QPointF();
    }
    void tap(QPointF at) {
        rt.stage().pointerDown(at);
        rt.advance(50);
        rt.stage().pointerUp(at);
    }
    // A press that slides sideways off the control before it is released.
    void slideOff(QPointF at) {
        rt.stage().pointerDown(at);
        for (int i = 1; i <= 5; ++i) {
            rt.advance(16);
            rt.stage().pointerMove(at - QPointF(60.0 * i, 0));
        }
        rt.stage().pointerUp(at - QPointF(300, 0));
    }

    platform::testing::FakeServices fakes;
    stage::Runtime rt;
    std::shared_ptr<stage::Clip> root = std::make_shared<stage::Clip>();
    std::shared_ptr<shell::ScrollPage> page;
};

} // namespace

TEST_F(Lists, EachPageControlJumpsToItsFrameOnAClickOnly) {
    auto list = show("Main");
    ASSERT_TRUE(list);
    const struct {
        const char* part;
        int frame;
    } controls[] = {{"LADfixt", 3}, {"news", 4}, {"mlbScores", 5}, {"ladpromo", 6}, {"mlbstandings", 7}, {"ladInfo", 10}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.part);
        root->gotoAndStop(1);
        const QPointF at = centre(*list, c.part);
        rt.stage().pointerDown(at);
        EXPECT_EQ(root->currentFrame(), 1); // a press alone does nothing
        rt.stage().pointerUp(at);
        EXPECT_EQ(root->currentFrame(), c.frame);
        EXPECT_FALSE(root->isPlaying());

        root->gotoAndStop(1);
        slideOff(at);
        EXPECT_EQ(root->currentFrame(), 1);
        // A drag that starts on it scrolls the list and ends back over it: no jump either.
        rt.stage().pointerDown(at);
        rt.advance(16);
        rt.stage().pointerMove(at - QPointF(0, 40));
        rt.advance(16);
        rt.stage().pointerMove(at);
        rt.stage().pointerUp(at);
        EXPECT_EQ(root->currentFrame(), 1);
        rt.advance(1000);
    }
}

TEST_F(Lists, TheStandingsHighlightLightsOnPressAndDimsOnAReleaseOverIt) {
    auto list = show("Main");
    ASSERT_TRUE(list);
    auto standings = list->child<stage::Container>("mlbstandings");
    ASSERT_TRUE(standings);
    auto hiLite = standings->childByName("hiLite");
    ASSERT_TRUE(hiLite);
    EXPECT_EQ(hiLite->alpha(), 0); // as designed
    const QPointF at = centre(*list, "mlbstandings");

    rt.stage().pointerDown(at);
    EXPECT_EQ(hiLite->alpha(), 1);
    rt.stage().pointerMove(at - QPointF(300, 0));
    rt.stage().pointerUp(at - QPointF(300, 0)); // released outside: it stays lit
    EXPECT_EQ(hiLite->alpha(), 1);
    EXPECT_EQ(root->currentFrame(), 1);

    rt.stage().pointerDown(at);
    EXPECT_EQ(hiLite->alpha(), 1);
    EXPECT_EQ(root->currentFrame(), 1);
    rt.stage().pointerUp(at);
    EXPECT_EQ(hiLite->alpha(), 0);
    EXPECT_EQ(root->currentFrame(), 7);
}

TEST_F(Lists, TheMarkerStandsWhereTheStoredStartPageFilePutsIt) {
    QFile shipped(QStringLiteral(DUGBY_SOURCE_DIR "/app/folder/defaultView.xml"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray shippedText = shipped.readAll();
    const QPointF designed(11, 22); // where the test puts it before the read completes
    const struct {
        const char* name;
        std::optional<QByteArray> file;
        QPointF expected;
    } cases[] = {
        {"the shipped file", shippedText, {0, 0}},
        {"a written file", shell::StartPage::text(2), {303, 30}},
        {"not XML", QByteArray("<favorite><teamID><button XPOSITION=\"303\""), designed},
        {"no file", std::nullopt, designed},
        {"a coordinate that is no number", QByteArray("<f><teamID><button XPOSITION=\"left\" YPOSITION=\" 0x10 \"/></teamID></f>"), {11, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file) fakes.storage->put(Folder::Storage, "defaultView.xml", *c.file);
        else fakes.storage->remove(Folder::Storage, "defaultView.xml");
        auto list = show("Main");
        ASSERT_TRUE(list);
        auto marker = list->childByName("favFixtActive");
        ASSERT_TRUE(marker);
        marker->setPosition(designed.x(), designed.y());
        fakes.deliver();
        EXPECT_EQ(QPointF(marker->x(), marker->y()), c.expected);
        root->removeChild(page.get());
    }
}

TEST_F(Lists, TheMoreAppsListOpensItsThreeStorePages) {
    fakes.settings->storePage1 = "https://store.example/apps/hoops";
    fakes.settings->storePage2 = "https://store.example/apps/gridiron";
    fakes.settings->storePage3 = "https://store.example/apps/rink";
    auto list = show("Main2nd");
    ASSERT_TRUE(list);
    const char* links[] = {"AppStoreLink1", "AppStoreLink2", "AppStoreLink3"};
    for (const char* part : links) slideOff(centre(*list, part));
    rt.stage().pointerDown(centre(*list, links[0]));
    EXPECT_TRUE(fakes.links->opened().isEmpty()); // slides and a press alone open nothing
    rt.stage().pointerUp(centre(*list, links[0]));
    tap(centre(*list, links[1]));
    tap(centre(*list, links[2]));
    EXPECT_EQ(fakes.links->opened(),
              QStringList({"https://store.example/apps/hoops", "https://store.example/apps/gridiron",
                           "https://store.example/apps/rink"}));
    EXPECT_EQ(root->currentFrame(), 1);
}
