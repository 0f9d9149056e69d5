// The options panels, the weather pop-up and the adverts of the root timeline, on the stepped
// clock: slides, fades, blur, the make-default buttons and the banner table.
#include "root_harness.h"

#include "shell/AdvertRules.h"
#include "shell/OptionsPanels.h"
#include "stage/Clock.h"
#include "stage/Tween.h"

#include <gtest/gtest.h>

namespace {

using roottest::Doubles;
using shell::OptionsPanels;
using shell::Panel;
using stage::Blur;
using stage::Transition;

// A page at rest still carries a blur, with radius 0; it is not removed. blurOf() therefore
// expects one both when the panel is open and when it is closed.
constexpr double kNoBlur = 0;

// The page frames with a panel: the start-page code that opens each, its panel, its opener and
// whether its panel hides the banner.
struct PageCase {
    const char* label;
    // A start-page code, not a frame number: code 1 opens frame 3 and code 2 opens frame 4. Frames
    // are got from it through frameOfPageCode().
    int pageCode;
    Panel panel;
    // A path from the root; the news opener lies inside its page and so needs the page's name in
    // front.
    const char* opener;
    // Whether the banner shows while the panel is closed. With the panel open it is hidden on all
    // of these pages.
    bool bannerShown;
};
const PageCase kPages[] = {
    {"Schedule", 1, Panel::Fixt, "showPopUp", false},
    {"News", 2, Panel::News, "NEWSslide.showPopUp", true},
    {"Scores", 3, Panel::Scores, "showPopUp", true},
    {"Promotions", 4, Panel::Promos, "showPopUp", true},
    {"Standings", 5, Panel::Standings, "showPopUp", true},
    {"PhotoBooth", 7, Panel::Photo, "showPopUp", false},
};

class PanelsTest : public ::testing::Test {
protected:
    const shell::PanelRow& row(Panel p) const { return OptionsPanels::row(p); }
    // This and the next three look the part up by name on each call, so they follow the frame on
    // show. Tests that hold on to a result do so while the root stays on one frame.
    stage::DisplayObject* panel(Panel p) { return app.find(row(p).clip); }
    stage::DisplayObject* page(Panel p) { return app.find(row(p).page); }
    stage::DisplayObject* dimming() { return app.find("alphaBG"); }
    stage::DisplayObject* closer(Panel p) { return app.find(QString(row(p).clip) + ".closePopUp"); }
    // The quality is expected to be 2 at any radius. Without a blur the result is -1, a radius no
    // test expects, so the caller's check fails as well.
    double blurOf(Panel p) {
        const auto b = page(p)->blur();
        EXPECT_TRUE(b);
        EXPECT_EQ(b ? b->quality : 0, 2);
        return b ? b->blurX : -1;
    }
    // Where a tween started at `from` ms heads, at the clock's time now.
    double tweened(double start, double end, double seconds, Transition tr, double fromMs) {
        // The share of time is capped at 1, so a finished tween gives its end value: 250 ms into a
        // half-second slide is 0.5, and 700 ms is 1. The curve comes from stage::ease itself, so
        // these checks cover start, end, length and choice of curve, not the curve's shape.
        const double t = std::min(1.0, (app.runtime.clock().now() - fromMs) / (seconds * 1000));
        return start + (end - start) * stage::ease(tr, t);
    }
    void frames(int n) { app.runtime.advanceFrames(n); }
    double now() { return app.runtime.clock().now(); }

    Doubles app;
};

TEST_F(PanelsTest, OpenThenCloseSlidesFadesAndBlurs) {
    app.launchOn(3);
    const Panel p = Panel::Scores;
    auto* sheet = panel(p);
    ASSERT_TRUE(sheet && dimming() && page(p));
    // The root notes the panel's drawn y as its hidden position, and closing has to bring the
    // sheet back to exactly that value.
    EXPECT_EQ(app.root->panelPositions().invisible_ScoresFav, sheet->y());
    EXPECT_EQ(app.root->panelPositions().visible_ScoresFav, -1136);
    // The dimming is not hidden by a flag: it is parked at x 730 and brought to 0 while a panel is
    // open.
    EXPECT_EQ(dimming()->x(), 730);
    EXPECT_EQ(blurOf(p), kNoBlur);
    const double rest = sheet->y();
    // A scale the slide has to bring back.
    sheet->setScaleX(0.5);
    // Two different scales, so that an x and y mixed up in the slide would show.
    sheet->setScaleY(0.8);

    frames(1);
    // Read directly before the tap, since this time is the start of every tween the tap sets off
    // and the expected values are worked out from it.
    const double opened = now();
    roottest::tap(app.stage(), app.find("showPopUp"));
    EXPECT_EQ(dimming()->x(), 0);
    EXPECT_EQ(blurOf(p), 20);
    EXPECT_EQ(page(p)->blur()->blurY, 20);
    EXPECT_DOUBLE_EQ(sheet->y(), rest); // the slide moves on the next frame

    frames(15); // 0.25 s
    // Halfway through the slide. The two checks after it make sure the sheet is really on its way
    // and not at either end.
    EXPECT_NEAR(sheet->y(), tweened(rest, -1136, 0.5, Transition::EaseIn, opened), 1e-9);
    EXPECT_LT(sheet->y(), rest);
    EXPECT_GT(sheet->y(), -1136);
    EXPECT_NEAR(sheet->scaleX(), tweened(0.5, 1, 0.5, Transition::EaseIn, opened), 1e-9);
    // The fade takes 2 s against the slide's half second, so at this point it has used an eighth
    // of its time while the slide has used half.
    EXPECT_NEAR(dimming()->alpha(), tweened(0, 0.75, 2, Transition::Default, opened), 1e-9);

    frames(15); // 0.5 s: the slide is done, the fade runs on
    EXPECT_EQ(sheet->y(), -1136);
    EXPECT_EQ(sheet->scaleX(), 1);
    EXPECT_EQ(sheet->scaleY(), 1);
    EXPECT_LT(dimming()->alpha(), 0.75);
    // With the 30 frames already run this makes 120, the full 2 s of the fade.
    frames(90); // 2 s
    EXPECT_EQ(dimming()->alpha(), 0.75);

    const double closed = now();
    roottest::tap(app.stage(), closer(p));
    EXPECT_EQ(dimming()->x(), 730); // away at once; its fade runs on out of sight
    EXPECT_EQ(blurOf(p), kNoBlur);
    frames(15);
    // Closing uses the other easing, so the way back is not the opening played in reverse.
    EXPECT_NEAR(sheet->y(), tweened(-1136, rest, 0.5, Transition::EaseOut, closed), 1e-9);
    EXPECT_NEAR(dimming()->alpha(), tweened(0.75, 0, 2, Transition::Default, closed), 1e-9);
    frames(15);
    EXPECT_EQ(sheet->y(), rest);
    // Again 120 frames since the tap. The alpha reaches 0 although the dimming was parked at once,
    // so the next opening starts from a clear state.
    frames(90);
    EXPECT_EQ(dimming()->alpha(), 0);
    EXPECT_EQ(app.root->currentFrame(), shell::pages::kScores);
}

TEST_F(PanelsTest, ACloseDuringTheOpeningSlideEndsAtRest) {
    app.launchOn(5);
    const Panel p = Panel::Standings;
    auto* sheet = panel(p);
    const double rest = sheet->y();
    roottest::tap(app.stage(), app.find("showPopUp"));
    // 12 frames are 0.2 s of the half-second slide, enough to be clearly between the two ends, as
    // the assertions below require.
    frames(12);
    const double midway = sheet->y();
    ASSERT_LT(midway, rest);
    ASSERT_GT(midway, -1136);

    const double closed = now();
    roottest::tap(app.stage(), closer(p));
    frames(15);
    // From where it was, not from the shown y.
    EXPECT_NEAR(sheet->y(), tweened(midway, rest, 0.5, Transition::EaseOut, closed), 1e-9);
    // The closing slide takes its full half second even from midway; the shorter distance does not
    // shorten it.
    frames(15);
    EXPECT_EQ(sheet->y(), rest);
    // Long after both slides would have ended: had the opening slide survived the close, it would
    // have drawn the sheet back up by now.
    frames(120);
    EXPECT_EQ(sheet->y(), rest);
}

TEST_F(PanelsTest, OpeningAgainWithinTwoSecondsFadesOnFromWhereTheFadeOutCame) {
    app.launchOn(2);
    const Panel p = Panel::News;
    roottest::tap(app.stage(), app.find("NEWSslide.showPopUp"));
    // 130 frames are a little over the 2 s of the fade, so the fade-out begins from the full 0.75.
    frames(130);
    ASSERT_EQ(dimming()->alpha(), 0.75);
    const double closed = now();
    roottest::tap(app.stage(), closer(p));
    frames(60); // 1 s of the 2 s fade-out
    const double reached = dimming()->alpha();
    EXPECT_NEAR(reached, tweened(0.75, 0, 2, Transition::Default, closed), 1e-9);
    ASSERT_GT(reached, 0);

    const double reopened = now();
    roottest::tap(app.stage(), app.find("NEWSslide.showPopUp"));
    EXPECT_EQ(dimming()->x(), 0);
    // The dimming is moved back into place without its alpha being reset, so there is no jump to
    // be seen when the panel reopens.
    EXPECT_EQ(dimming()->alpha(), reached);
    frames(60);
    // The new fade covers what is left up to 0.75 but still takes 2 s, counted from the second
    // opening.
    EXPECT_NEAR(dimming()->alpha(), tweened(reached, 0.75, 2, Transition::Default, reopened), 1e-9);
    frames(60);
    EXPECT_EQ(dimming()->alpha(), 0.75);
    EXPECT_EQ(panel(p)->y(), -1136);
}

TEST_F(PanelsTest, ASecondPressOfTheOpenerRunsTheOpeningAgain) {
    app.launchOn(4);
    roottest::tap(app.stage(), app.find("showPopUp"));
    // 40 frames are two thirds of a second: the slide is over and the fade is not, so a restart of
    // either would be visible.
    frames(40);
    const double alpha = dimming()->alpha();
    ASSERT_LT(alpha, 0.75);
    app.fakes.adverts->clearCalls();
    // The panel covers the opener now; the press comes as the opener would have it.
    stage::Event press{stage::EventType::Press};
    app.find("showPopUp")->dispatchHere(press);
    EXPECT_EQ(panel(Panel::Promos)->y(), -1136);
    EXPECT_EQ(dimming()->x(), 0);
    EXPECT_EQ(blurOf(Panel::Promos), 20);
    // The banner is hidden once more although it is already hidden; the handler does not check
    // first.
    EXPECT_EQ(app.fakes.adverts->calls(), QStringList{"setBannerVisible false"});
    frames(1);
    // Higher than before the press, so the fade carried on from the alpha it had and did not begin
    // again at 0.
    EXPECT_GT(dimming()->alpha(), alpha);
}

TEST_F(PanelsTest, OnTheScheduleClosingEitherPanelClearsDimmingAndBlur) {
    for (const Panel closing : {Panel::Fixt, Panel::Weather}) {
        SCOPED_TRACE(OptionsPanels::row(closing).clip);
        Doubles schedule;
        schedule.launchOn(1);
        // Sends the event straight to the part's own handlers, past the search for what lies under
        // the pointer; with two panels up, one may cover the buttons of the other.
        auto fire = [&](const QString& path, stage::EventType type) {
            stage::Event e{type};
            schedule.find(path)->dispatchHere(e);
        };
        ASSERT_TRUE(schedule.find("popUpWeather") && schedule.find("showpopUpWeather"));
        EXPECT_EQ(schedule.root->panelPositions().visible_WeatherFav, -1136);
        EXPECT_EQ(schedule.root->panelPositions().invisible_WeatherFav, schedule.find("popUpWeather")->y());
        schedule.fakes.adverts->clearCalls();
        // Both panels are open at once from here on, and share one dimming and one blurred page.
        fire("showPopUp", stage::EventType::Press);
        fire("showpopUpWeather", stage::EventType::Press);
        schedule.runtime.advanceFrames(60);
        // Closing one panel takes the shared dimming and blur away, but the other sheet has to
        // stay where it is.
        const Panel staying = closing == Panel::Fixt ? Panel::Weather : Panel::Fixt;
        fire(QString(OptionsPanels::row(closing).clip) + ".closePopUp", stage::EventType::Press);
        schedule.runtime.advanceFrames(60);
        EXPECT_EQ(schedule.find("alphaBG")->x(), 730);
        EXPECT_EQ(schedule.find("LADslide")->blur()->blurX, 0);
        EXPECT_EQ(schedule.find(OptionsPanels::row(staying).clip)->y(), -1136);
        EXPECT_EQ(schedule.find(OptionsPanels::row(closing).clip)->y(),
                  closing == Panel::Fixt ? schedule.root->panelPositions().invisible_FixtFav
                                         : schedule.root->panelPositions().invisible_WeatherFav);
        // The schedule's panels leave the banner alone.
        EXPECT_TRUE(schedule.fakes.adverts->calls().isEmpty()) << schedule.fakes.adverts->calls().join(", ").toStdString();
        EXPECT_FALSE(schedule.fakes.adverts->bannerVisible());
    }
}

TEST_F(PanelsTest, MakeDefaultWritesThePageCodeAndChangesNothingElse) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.label);
        Doubles on;
        on.launchOn(c.pageCode == 1 ? 3 : 1); // start elsewhere, so the file changes
        // Reached by a jump and not by the stored code, so the file still names another page when
        // the button is tapped. value() throws for a code without a frame, which would fail the
        // test.
        on.root->gotoAndStop(shell::pages::frameOfPageCode(c.pageCode).value());
        roottest::tap(on.stage(), on.find(c.opener));
        // One second: past the slide, so that the button can be tapped, and halfway through the
        // fade, so that its progress can be compared further down.
        on.runtime.advanceFrames(60);
        const auto* sheet = on.find(OptionsPanels::row(c.panel).clip);
        const auto* page = on.find(OptionsPanels::row(c.panel).page);
        const double alpha = on.find("alphaBG")->alpha();
        on.fakes.adverts->clearCalls();

        roottest::tap(on.stage(), on.find(QString(OptionsPanels::row(c.panel).clip) + ".defaultBTN"));
        EXPECT_EQ(on.storedStartPage(), shell::StartPage::text(c.pageCode));
        EXPECT_EQ(on.root->currentFrame(), shell::pages::frameOfPageCode(c.pageCode).value());
        EXPECT_EQ(on.find(OptionsPanels::row(c.panel).clip), sheet); // not rebuilt
        EXPECT_EQ(sheet->y(), -1136);
        EXPECT_EQ(on.find("alphaBG")->x(), 0);
        EXPECT_EQ(page->blur()->blurX, 20);
        EXPECT_TRUE(on.fakes.adverts->calls().isEmpty());
        on.runtime.advanceFrames(10);
        // Strictly greater, so a tap that had stopped the fade, or restarted it from 0, would be
        // caught.
        EXPECT_GT(on.find("alphaBG")->alpha(), alpha); // the fade runs on
        EXPECT_EQ(sheet->y(), -1136);
    }
}

TEST_F(PanelsTest, TheBannerFollowsThePagesAndTheirPanels) {
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.label);
        Doubles on;
        on.launchOn(c.pageCode);
        // The banner is checked three times, before opening, while open and after closing. Closing
        // restores the page's own state: shown again on the news, still hidden on the schedule.
        EXPECT_EQ(on.fakes.adverts->bannerVisible(), c.bannerShown);
        roottest::tap(on.stage(), on.find(c.opener));
        EXPECT_FALSE(on.fakes.adverts->bannerVisible());
        on.runtime.advanceFrames(40);
        roottest::tap(on.stage(), on.find(QString(OptionsPanels::row(c.panel).clip) + ".closePopUp"));
        EXPECT_EQ(on.fakes.adverts->bannerVisible(), c.bannerShown);
    }
    // The chooser hides it; the info page and the transit frame keep the frame before's.
    struct Visit {
        const char* label;
        // These are frame numbers, unlike the page codes above: 2 is the chooser, 3 the schedule,
        // 4 the news and 10 the info page.
        int from, to;
        bool shown;
    } visits[] = {{"chooser", 4, 2, false}, {"info after news", 4, 10, true}, {"info after schedule", 3, 10, false}};
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.label);
        Doubles on;
        on.launch();
        // The frame before is visited to set the banner, since the info page leaves it as it finds
        // it.
        on.root->gotoAndStop(v.from);
        on.root->gotoAndStop(v.to);
        EXPECT_EQ(on.fakes.adverts->bannerVisible(), v.shown);
    }
    Doubles booth;
    booth.launchOn(7);
    // Going to the news and back means the banner has been shown once and hidden again, so it is
    // the photo page that hides it and not merely the start-up state.
    booth.root->gotoAndStop(shell::pages::kNews); // banner shown
    booth.root->gotoAndStop(shell::pages::kPhoto);
    // Cleared after the jumps, so that the list below holds what the reset alone causes.
    booth.fakes.adverts->clearCalls();
    roottest::tap(booth.stage(), booth.find("reset"));
    // Entered from the photo booth, the transit frame leaves the banner hidden.
    EXPECT_EQ(booth.fakes.adverts->calls(), (QStringList{"loadInterstitial unit-two false", "setBannerVisible false"}));
    EXPECT_FALSE(booth.fakes.adverts->bannerVisible());
}

TEST_F(PanelsTest, TheAdvertsAreSetUpAtStartUp) {
    app.launch();
    const QStringList startUp = {"supported", "init unit-one", "loadInterstitial unit-two false", "createBanner",
                                 "setBannerVisible false"};
    // Just the beginning of the list is compared; the calls that follow depend on the page the app
    // goes on to. The order counts: support is asked for before init, and the banner is created
    // before it is hidden.
    EXPECT_EQ(app.fakes.adverts->calls().mid(0, startUp.size()), startUp);
    EXPECT_TRUE(app.fakes.adverts->bannerCreated());
    EXPECT_EQ(app.fakes.adverts->interstitialLoads(), 1);
    EXPECT_EQ(app.fakes.adverts->interstitialShows(), 0);
}

TEST(AdvertsNotSupported, NothingIsCreatedOrShownAndNothingBreaks) {
    // The argument makes the advert service report that it is not supported.
    Doubles app(false);
    app.launchOn(2);
    // After the answer no, start-up goes straight on to hiding the banner; init, the first load
    // and the creation are left out.
    EXPECT_EQ(app.fakes.adverts->calls().mid(0, 2), (QStringList{"supported", "setBannerVisible false"}));
    roottest::tap(app.stage(), app.find("NEWSslide.showPopUp"));
    app.runtime.advanceFrames(40);
    roottest::tap(app.stage(), app.find("popUpMonthsNews.closePopUp"));
    app.root->gotoAndStop(shell::pages::kPhoto);
    roottest::tap(app.stage(), app.find("reset"));
    app.runtime.advanceFrames(10);
    // The reset leads through the transit frame and, within these 10 frames, back to the photo
    // booth, even without adverts.
    EXPECT_EQ(app.root->currentFrame(), shell::pages::kPhoto);
    // Called all the same; the service ignores them.
    EXPECT_TRUE(app.fakes.adverts->calls().contains("loadInterstitial unit-two false"));
    EXPECT_EQ(app.fakes.adverts->calls().count("supported"), 1);
    EXPECT_FALSE(app.fakes.adverts->calls().contains("init unit-one"));
    EXPECT_FALSE(app.fakes.adverts->calls().contains("createBanner"));
    EXPECT_FALSE(app.fakes.adverts->bannerCreated());
    EXPECT_FALSE(app.fakes.adverts->bannerVisible());
    // The list of calls notes each request, while this counter goes up just for loads the service
    // carried out, so the two differ here.
    EXPECT_EQ(app.fakes.adverts->interstitialLoads(), 0);
}

TEST_F(PanelsTest, AHandlerAttachedAgainAddsNothing) {
    app.launchOn(3);
    // The frame's set-up once more on the same parts, with the root's own keys.
    shell::AdvertRules adverts;
    shell::StartPage startPage;
    // A second object on the same root. It has its own rules and start page, but finds the
    // handlers of the first already attached to the parts.
    shell::OptionsPanels again(*app.root, adverts, startPage);
    int extra = 0;
    // Stands in for the root's callbacks. Were a handler attached a second time, a tap would run
    // it and raise the count.
    auto count = [&](stage::Event&) { ++extra; };
    again.enterFrame(Panel::Scores, app.root.get(), count, count);
    again.attachMakeDefault(Panel::Scores, app.root.get(), count);
    app.fakes.adverts->clearCalls();
    // With a doubled handler the banner would be hidden twice, so the single entry expected next
    // shows that one ran.
    roottest::tap(app.stage(), app.find("showPopUp"));
    EXPECT_EQ(app.fakes.adverts->calls(), QStringList{"setBannerVisible false"});
    app.runtime.advanceFrames(40);
    roottest::tap(app.stage(), app.find("popUpMonthsScores.defaultBTN"));
    roottest::tap(app.stage(), app.find("popUpMonthsScores.closePopUp"));
    EXPECT_EQ(extra, 0);
    // Opening hides the banner and closing shows it, once each; the make-default tap between them
    // adds nothing.
    EXPECT_EQ(app.fakes.adverts->calls(), (QStringList{"setBannerVisible false", "setBannerVisible true"}));
    // One write of the start page.
    int writes = 0;
    // The writes of the whole run are gone through, the launch included, and each match adds 1. A
    // doubled make-default handler would give 2.
    for (const auto& w : app.fakes.storage->writes())
        writes += w.name == "defaultView.xml";
    EXPECT_EQ(writes, 1);
}

} // namespace
