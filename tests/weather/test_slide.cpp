// The weather panel slide and its scroll page: the strip's slides by presses and by swipes
// heard on the whole stage, gesture mode, and the scroll page's one area and one content.
#include "weather_support.h"

#include "stage/Tween.h"
#include "stage/TouchScroll.h"
#include "weather/WeatherPanel.h"
#include "weather/WeatherScroll.h"
#include "weather/WeatherSlide.h"

using namespace weathertest;
using weather::weatherContent;

namespace {

// Puts one slide on the stage and keeps hold of the strip, the child that moves, so that its x can
// be read at any moment, even after the slide is taken away.
class Slide : public WeatherFixture {
protected:
    void SetUp() override {
        slide = build<weatherContent>("weatherContent");
        ASSERT_TRUE(slide);
        strip = slide->childByName("weatherSlide");
        ASSERT_TRUE(strip);
    }
    // A press through the stage at the centre of one of the strip's buttons.
    void press(const char* button) {
        // Going through the stage at the button's real position also tests that nothing covers it.
        // A failed ASSERT leaves only this helper, not the test that called it.
        auto b = static_cast<stage::Container&>(*strip).childByName(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        const QPointF at = b->bounds(nullptr).center();
        runtime.stage().pointerDown(at);
        runtime.stage().pointerUp(at);
    }
    double x() const { return strip->x(); }

    std::shared_ptr<weatherContent> slide;
    std::shared_ptr<stage::DisplayObject> strip;
};

// The place a slide should have reached at half its time: the start plus the eased share of the
// way. Were that share 0.25, a slide from 0 to -640 would stand at -160.
double midway(double from, double to, stage::Transition tr) { return from + (to - from) * stage::ease(tr, 0.5); }

} // namespace

TEST_F(Slide, SetUpTakesTheRestPlaceAndTurnsGestureModeOn) {
    // The strip's x is 0 with the home panel in view and -640 with the spring-training panel in
    // view; each slide ends at one of these two.
    EXPECT_EQ(slide->invisible_FixtFav, 0);
    EXPECT_EQ(slide->visible_FixtFav, -640);
    EXPECT_TRUE(runtime.stage().gestureMode());
    EXPECT_TRUE(runtime.stage().hasListener(stage::EventType::Swipe));
    // The two panels, home in view at rest and spring training 640 further right.
    auto home = static_cast<stage::Container&>(*strip).childByName("homeWeather");
    auto spring = static_cast<stage::Container&>(*strip).childByName("springWeather");
    ASSERT_TRUE(home && spring);
    EXPECT_EQ(home->className(), "Weather");
    EXPECT_EQ(spring->className(), "WeatherCBR");
    // The distance between the panels equals the length of a slide, so at -640 the spring-training
    // panel stands exactly where the home panel was.
    EXPECT_EQ(spring->x() - home->x(), 640);
}

TEST_F(Slide, SwipesLeftAndRightSlideInHalfASecondAndOthersDoNothing) {
    runtime.stage().swipe(-1, 0);
    // Half of the 500 ms slide. The tolerance of 20 still tells the easing curve from a jump to
    // the end.
    runtime.advance(250);
    EXPECT_NEAR(x(), midway(0, -640, stage::Transition::EaseIn), 20);
    // 550 ms in total, past the end, so the place must be exact and not merely near.
    runtime.advance(300);
    EXPECT_EQ(x(), -640);

    // Vertical swipes come while the strip is at -640, and must neither move it nor send it back.
    runtime.stage().swipe(0, -1);
    runtime.stage().swipe(0, 1);
    runtime.advance(600);
    EXPECT_EQ(x(), -640);

    runtime.stage().swipe(1, 0);
    // The way back uses the other easing curve, so its midpoint differs from that of the way out.
    runtime.advance(250);
    EXPECT_NEAR(x(), midway(-640, 0, stage::Transition::EaseOut), 20);
    runtime.advance(300);
    EXPECT_EQ(x(), 0);
}

TEST_F(Slide, AFingerSwipeInGestureModeMovesTheStrip) {
    // The finger goes 200 to the left and only 5 down within 50 ms, which gesture mode turns into
    // a swipe to the left.
    runtime.stage().pointerDown({500, 300});
    runtime.advance(50);
    runtime.stage().pointerMove({300, 305});
    runtime.stage().pointerUp({300, 305});
    runtime.advance(600);
    EXPECT_EQ(x(), -640);
}

TEST_F(Slide, PressesSlideAndAPressWhileSlidingTurnsBackFromWhereTheStripIs) {
    press("gotoCBR");
    // Stops at 300 of 500 ms, so the strip is between its two places; the two checks below make
    // sure of that.
    runtime.advance(300);
    const double turnedAt = x();
    EXPECT_LT(turnedAt, 0);
    EXPECT_GT(turnedAt, -640);
    strip->setScaleX(0.5); // whatever set the scale, a slide brings it back to 1
    press("gotoHome");
    runtime.advance(50);
    // The strip has moved right from where it was caught. Had it first jumped to -640, x would
    // still be lower than turnedAt so early in the slide.
    EXPECT_GT(x(), turnedAt);
    // 510 ms after the second press the strip is home, so turning back takes no longer than a full
    // slide.
    runtime.advance(460);
    EXPECT_EQ(x(), 0);
    EXPECT_EQ(strip->scaleX(), 1);

    press("gotoCBR");
    runtime.advance(600);
    EXPECT_EQ(x(), -640);
    press("gotoCBR"); // the panel in view stays in view
    // Checked in mid-slide on purpose: a press that restarted the slide from 0 would show the
    // strip away from -640 at this moment.
    runtime.advance(250);
    EXPECT_EQ(x(), -640);
}

TEST_F(Slide, ADroppedSlideNoLongerHearsSwipes) {
    // The test still owns the slide, so the listener must go when the slide leaves the stage and
    // not only when it is destroyed.
    runtime.stage().removeChild(slide.get());
    EXPECT_FALSE(runtime.stage().hasListener(stage::EventType::Swipe));
    runtime.stage().swipe(-1, 0);
    runtime.advance(600);
    EXPECT_EQ(x(), 0);
    EXPECT_TRUE(runtime.stage().gestureMode()); // gesture mode stays on
    // Destroying the slide afterwards must not bring the listener back.
    slide.reset();
    strip.reset();
    EXPECT_FALSE(runtime.stage().hasListener(stage::EventType::Swipe));
}

namespace {

class Scroll : public WeatherFixture {};

} // namespace

TEST_F(Scroll, AResizeBeforeTheFirstTimeOnTheScreenDoesNothing) {
    // Created without build(), which would put it on the stage. The scroll area and content are
    // only made there, so the resize finds nothing to lay out.
    auto page = runtime.symbols().createAs<weather::WeatherScroll>("WeatherScroll");
    ASSERT_TRUE(page);
    runtime.stage().setScreenSize({800, 1200});
    EXPECT_FALSE(page->scroller());
    EXPECT_FALSE(page->content());
    EXPECT_EQ(page->numChildren(), 0);
}

TEST_F(Scroll, ItScrollsOneSlideThroughA640By940MaskAndSetsUpOnce) {
    storeTeam("19");
    auto page = build<weather::WeatherScroll>("WeatherScroll");
    const auto& s = page->scroller();
    ASSERT_TRUE(s && page->content());
    EXPECT_EQ(page->content()->className(), "weatherContent");
    EXPECT_EQ(s->content(), page->content());
    EXPECT_EQ(QSizeF(s->maskWidth(), s->maskHeight()), QSizeF(640, 940));
    EXPECT_FALSE(s->stickTouch());
    EXPECT_EQ(s->bitmapMode(), stage::TouchScroll::BitmapMode::Normal);
    EXPECT_EQ(s->mouseWheelSpeed(), 2);
    EXPECT_FALSE(s->mouseScrolling());
    fakes.deliver();
    // One content means one home and one spring-training panel, so each feed is asked for once.
    EXPECT_EQ(requests(), (QStringList{feedUrl("11368"), feedUrl("34986")}));

    // On the screen again: the same area and content, no new download.
    const auto content = page->content();
    // Leaving and entering the stage again would expose a second set-up: there would be two
    // children, or four requests instead of two.
    runtime.stage().removeChild(page.get());
    runtime.stage().addChild(page);
    fakes.deliver();
    EXPECT_EQ(page->scroller(), s);
    EXPECT_EQ(page->content(), content);
    EXPECT_EQ(page->numChildren(), 1);
    EXPECT_EQ(requests().size(), 2);

    for (QSize screen : {QSize(320, 480), QSize(1242, 2688)}) {
        // Height and position are put wrong first, so the checks below can pass only if the resize
        // itself restores them. The mask stays 640 by 940 on a small and on a large screen alike.
        s->setMaskHeight(100);
        s->setPosition(3, 4);
        runtime.stage().setScreenSize(screen);
        EXPECT_EQ(QSizeF(s->maskWidth(), s->maskHeight()), QSizeF(640, 940));
        EXPECT_EQ(QPointF(s->x(), s->y()), QPointF(0, 0));
    }
}

TEST_F(Scroll, ASwipeAcrossTheScrollPageSlidesTheStripWithoutScrollingIt) {
    auto page = build<weather::WeatherScroll>("WeatherScroll");
    auto content = std::dynamic_pointer_cast<stage::Container>(page->content());
    ASSERT_TRUE(content);
    auto strip = content->childByName("weatherSlide");
    // The finger travels 220 to the left and 3 down in small steps, as a real one would. The
    // scroll area sees the same moves, and the slight drop must not scroll the content.
    runtime.stage().pointerDown({520, 500});
    runtime.advance(17);
    runtime.stage().pointerMove({420, 502});
    runtime.advance(17);
    runtime.stage().pointerMove({300, 503});
    runtime.stage().pointerUp({300, 503});
    runtime.advance(700);
    EXPECT_EQ(strip->x(), -640);
    EXPECT_EQ(content->y(), 0);
}
