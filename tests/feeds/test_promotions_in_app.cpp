// The promotions list inside the whole app: the real root timeline with every page as the app
// binds them. Whatever a page leaves on the stage when it is left must not keep the list from
// following a finger, so the list must drag after every other page has been visited and used,
// also when the page was left in the middle of a drag.
#include "promos_harness.h"

#include "feeds/ui/IphoneScroller.h"
#include "shell/PageMap.h"
#include "shell/RootTimeline.h"
#include "shell/StartPage.h"
#include "stage/Clock.h"
#include "stage/Stage.h"

#include <gtest/gtest.h>

namespace {

namespace pages = shell::pages;

class PromotionsInApp : public ::testing::Test, protected promostest::App {
protected:
    void SetUp() override {
        fakes.storage->put(platform::Folder::App, "settings.xml",
                           "<news><Info><team link=\"http://127.0.0.1:9/assets/mlb/NYM13.xml\"/>"
                           "<version>1</version></Info></news>");
        fakes.storage->put(platform::Folder::App, "defaultView.xml", shell::StartPage::text(pages::kCodeChooser));
        fakes.storage->put(platform::Folder::Storage, "data/currentMLB.xml", promostest::demoTeamFile());
        fakes.http->answer(promostest::promotionsUrl(), promostest::fixture("long_promotions.xml"));
        root = runtime.symbols().createAs<shell::RootTimeline>(shell::RootTimeline::kSymbol);
        ASSERT_TRUE(root);
        stage().addChild(root);
        settle();
        ASSERT_EQ(root->currentFrame(), pages::kChooser);
    }
    void TearDown() override {
        if (root)
            stage().removeChild(root.get());
    }
    stage::Stage& stage() { return runtime.stage(); }
    void settle() {
        fakes.deliver();
        runtime.advanceFrames(3);
        fakes.deliver();
    }
    void go(int frame) {
        root->gotoAndStop(frame);
        settle();
    }
    // A finger that goes down at `from` and moves by `by` in ten steps, a tick after each.
    void dragBy(QPointF from, QPointF by, bool release = true) {
        stage().pointerDown(from);
        runtime.advanceFrames(1);
        for (int i = 1; i <= 10; ++i) {
            stage().pointerMove(from + by * (i / 10.0));
            runtime.advanceFrames(1);
        }
        if (release)
            stage().pointerUp(from + by);
    }
    // Uses the page shown as a fan would: a vertical and a sideways drag, then a drag that the
    // next page change interrupts.
    void use() {
        dragBy({320, 700}, {0, -300});
        dragBy({500, 500}, {-300, 0});
        dragBy({320, 500}, {0, 200}, false);
    }

    std::shared_ptr<shell::RootTimeline> root;
};

TEST_F(PromotionsInApp, TheListDragsAfterEveryOtherPageWasVisitedAndUsed) {
    const int others[] = {pages::kChooser, pages::kSchedule, pages::kNews, pages::kScores, pages::kStandings,
                          pages::kTransit, pages::kInfo};
    for (int frame : others) {
        SCOPED_TRACE(frame);
        go(frame);
        use();
    }
    go(pages::kPromos);
    // The finger left down on the last page comes up here.
    stage().pointerUp({320, 700});
    settle();

    auto* holder = find(*root, "PROMOSslide.list_mc.scroller_mc.holder_mc");
    ASSERT_TRUE(holder);
    runtime.advanceFrames(20);
    ASSERT_EQ(holder->y(), 0);
    EXPECT_FALSE(stage().hasListener(stage::EventType::Move)) << "a stage-wide move handler is left on the stage";

    dragBy({320, 800}, {0, -400});
    EXPECT_LT(holder->y(), -300);
    EXPECT_FALSE(stage().hasListener(stage::EventType::Move));
}

TEST_F(PromotionsInApp, LeavingThePageInTheMiddleOfADragLeavesNoHandlerOnTheStage) {
    go(pages::kPromos);
    dragBy({320, 800}, {0, -300}, false);
    ASSERT_TRUE(stage().hasListener(stage::EventType::Move));
    go(pages::kScores);
    EXPECT_FALSE(stage().hasListener(stage::EventType::Move));
    EXPECT_FALSE(stage().hasListener(stage::EventType::Release));
    stage().pointerUp({320, 500});
    go(pages::kPromos);
    auto* holder = find(*root, "PROMOSslide.list_mc.scroller_mc.holder_mc");
    ASSERT_TRUE(holder);
    runtime.advanceFrames(20);
    dragBy({320, 800}, {0, -400});
    EXPECT_LT(holder->y(), -300);
}

TEST_F(PromotionsInApp, AfterThePromotionsPageEveryPageRunsAtThirtyOneFramesASecond) {
    go(pages::kPromos);
    for (int frame : {pages::kSchedule, pages::kStandings, pages::kInfo}) {
        go(frame);
        EXPECT_EQ(runtime.clock().frameRate(), 31) << frame;
    }
}

} // namespace
