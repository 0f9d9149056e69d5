// The info page's way back: the system's back action (Escape, the back button) and the page's own
// back control lead to the page it was opened from, or to the chooser when the app opened on it.
#include "root_harness.h"

#include "shell/OptionsPanels.h"

#include <gtest/gtest.h>

namespace {

using roottest::Doubles;
using shell::OptionsPanels;
using shell::Panel;
namespace pages = shell::pages;

// The pages whose options panel holds the page list, and their panel's opener.
struct From {
    int pageCode;
    Panel panel;
    const char* opener;
};
const From kFrom[] = {
    {1, Panel::Fixt, "showPopUp"},      {2, Panel::News, "NEWSslide.showPopUp"},
    {3, Panel::Scores, "showPopUp"},    {4, Panel::Promos, "showPopUp"},
    {5, Panel::Standings, "showPopUp"}, {7, Panel::Photo, "showPopUp"},
};

// The three ways back a user has.
enum class Way { Escape, BackButton, Control };
const Way kWays[] = {Way::Escape, Way::BackButton, Way::Control};
const char* nameOf(Way w) { return w == Way::Escape ? "Escape" : w == Way::BackButton ? "Back" : "infoBack"; }

void goBack(Doubles& app, Way way) {
    switch (way) {
    case Way::Escape: app.stage().keyDown(Qt::Key_Escape); break;
    case Way::BackButton: app.stage().keyDown(Qt::Key_Back); break;
    case Way::Control: roottest::tap(app.stage(), app.find("infoBack")); break;
    }
}

// From the page of the code, through its options panel's page list, to the info page.
void openInfoFrom(Doubles& app, const From& f) {
    app.launchOn(f.pageCode);
    roottest::tap(app.stage(), app.find(f.opener));
    app.runtime.advanceFrames(40); // the panel is in view
    roottest::tap(app.stage(), app.find(QString(OptionsPanels::row(f.panel).clip) + ".ladInfo"));
    ASSERT_EQ(app.root->currentFrame(), pages::kInfo);
}

TEST(InfoPage, EveryWayBackLeadsToThePageItWasOpenedFrom) {
    for (const From& f : kFrom) {
        for (const Way way : kWays) {
            SCOPED_TRACE(testing::Message() << "page code " << f.pageCode << ", " << nameOf(way));
            Doubles app;
            ASSERT_NO_FATAL_FAILURE(openInfoFrom(app, f));
            const int page = *pages::frameOfPageCode(f.pageCode);
            EXPECT_EQ(app.root->infoOpenedFrom(), page);
            goBack(app, way);
            EXPECT_EQ(app.root->currentFrame(), page);
            EXPECT_FALSE(app.root->isPlaying());
            // The page is built anew, its panel at rest.
            const auto* panel = app.find(OptionsPanels::row(f.panel).clip);
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->y(), app.root->panelPositions().*OptionsPanels::row(f.panel).restY);
        }
    }
}

TEST(InfoPage, OpenedAsTheStartPageEveryWayBackLeadsToTheChooser) {
    for (const Way way : kWays) {
        SCOPED_TRACE(nameOf(way));
        Doubles app;
        app.launchOn(shell::pages::kCodeInfo);
        goBack(app, way);
        EXPECT_EQ(app.root->currentFrame(), pages::kChooser);
        EXPECT_FALSE(app.root->isPlaying());
        // The chooser's buttons lead on from there.
        roottest::tap(app.stage(), app.find("defaultFixtPage"));
        EXPECT_EQ(app.root->currentFrame(), pages::kSchedule);
    }
}

TEST(InfoPage, TheBackControlIsInViewInTheBand) {
    Doubles app;
    app.launchOn(shell::pages::kCodeInfo);
    const auto* control = app.find("infoBack");
    ASSERT_TRUE(control);
    const QRectF box = control->bounds(nullptr);
    EXPECT_TRUE(QRectF(0, 0, 640, 134).contains(box)) << box.x() << ", " << box.y();
    EXPECT_GE(box.width(), 64);
    EXPECT_GE(box.height(), 64);
    EXPECT_TRUE(control->buttonMode());
}

TEST(InfoPage, OtherKeysAndTheBackKeysOnOtherPagesDoNothing) {
    Doubles app;
    app.launchOn(shell::pages::kCodeInfo);
    app.stage().keyDown(Qt::Key_F1);
    app.stage().keyDown(Qt::Key_Backspace);
    EXPECT_EQ(app.root->currentFrame(), pages::kInfo);

    Doubles schedule;
    schedule.launchOn(shell::pages::kCodeSchedule);
    const auto* page = schedule.find("LADslide");
    schedule.stage().keyDown(Qt::Key_Escape);
    schedule.stage().keyDown(Qt::Key_Back);
    EXPECT_EQ(schedule.root->currentFrame(), pages::kSchedule);
    EXPECT_EQ(schedule.find("LADslide"), page); // not rebuilt
}

} // namespace
