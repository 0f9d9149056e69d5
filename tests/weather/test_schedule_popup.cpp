// The weather parts as the root's schedule frame builds them: the pop-up's scroll page with both
// panels, the badge in the weather button, their three downloads, and swipes heard on the
// schedule page while the pop-up rests closed.
#include "weather_support.h"

#include "shell/RootTimeline.h"
#include "shell/StartPage.h"
#include "stage/ScriptRunner.h"
#include "weather/WeatherBtn.h"
#include "weather/WeatherPanel.h"
#include "weather/WeatherScroll.h"

using namespace weathertest;

namespace {

// Starts the real root over the faked services and brings it to the schedule frame, where the
// pop-up and its button exist. The two feeds differ in condition and city, so a panel filled from
// the wrong one shows.
class SchedulePopUp : public WeatherFixture {
protected:
    void SetUp() override {
        fakes.storage->put(platform::Folder::App, "settings.xml",
                           "<news><Info><team link=\"" + kService.toUtf8() + "/assets/mlb/team.xml\"/></Info></news>");
        fakes.storage->put(platform::Folder::App, "defaultView.xml", shell::StartPage::text(1));
        fakes.storage->put(platform::Folder::Storage, "defaultView.xml", shell::StartPage::text(1));
        storeTeam("19");
        Feed home;
        home.condition = R"(text="Sunny" code="32" temp="81")";
        fakes.http->answer(feedUrl("11368"), home.bytes());
        Feed spring;
        spring.location = R"(city="Port St. Lucie")";
        fakes.http->answer(feedUrl("34986"), spring.bytes());
        root = runtime.symbols().createAs<shell::RootTimeline>(shell::RootTimeline::kSymbol);
        ASSERT_TRUE(root);
        // The files and both feed answers are in place before the root goes on the stage, because
        // the deliver() below completes every step from the settings to the downloads.
        runtime.stage().addChild(root);
        fakes.deliver();
        // Frame 3 is the schedule; the lookups by path in the tests depend on the root resting
        // there.
        ASSERT_EQ(root->currentFrame(), 3);
    }
    // GoogleTest calls this even when an assertion stopped SetUp, so the root may still be null.
    void TearDown() override {
        if (root)
            runtime.stage().removeChild(root.get());
    }
    // The path is made of instance names joined by dots, starting below the root. A missing object
    // and one of another class both give null.
    template <class T> T* find(const char* path) const {
        return dynamic_cast<T*>(stage::ScriptRunner::findPath(*root, QLatin1String(path)));
    }
    // Looked up anew on each call, because leaving the schedule frame drops the slide and a kept
    // raw pointer would outlive it.
    stage::DisplayObject* strip() const {
        auto* page = find<weather::WeatherScroll>("popUpWeather.weatherScroll");
        if (!page || !page->content())
            return nullptr;
        return static_cast<stage::Container&>(*page->content()).childByName("weatherSlide").get();
    }
    int requestsOf(const QString& code) const { return int(requests().count(feedUrl(code))); }

    std::shared_ptr<shell::RootTimeline> root;
};

} // namespace

TEST_F(SchedulePopUp, TheScheduleFrameBuildsBothPanelsAndTheBadgeWithTheirOwnDownloads) {
    auto* page = find<weather::WeatherScroll>("popUpWeather.weatherScroll");
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->scroller());
    auto* home = dynamic_cast<weather::Weather*>(stage::findDescendant(*root, "homeWeather").get());
    auto* spring = dynamic_cast<weather::WeatherCBR*>(stage::findDescendant(*root, "springWeather").get());
    ASSERT_TRUE(home && spring);
    // Both rectangles are in stage coordinates, so the overlap shows that the home panel really
    // lies in the page's content.
    EXPECT_TRUE(page->content()->bounds(nullptr).intersects(home->bounds(nullptr)));
    EXPECT_EQ(textOf(*home->front(), "condition"), "Sunny");
    EXPECT_EQ(textOf(*spring->front(), "provincia"), "Port St. Lucie Weather");

    auto* badge = find<weather::WeatherBtn>("showpopUpWeather.weatherBadge");
    ASSERT_TRUE(badge);
    // The home feed's code 32 belongs to group 2, which gives the badge its icon's number.
    EXPECT_EQ(iconIn(*badge->holder()), "Weatherbtn2");

    // The home feed twice (panel and badge), the spring-training feed once.
    EXPECT_EQ(requestsOf("11368"), 2);
    EXPECT_EQ(requestsOf("34986"), 1);
}

TEST_F(SchedulePopUp, APressOnTheBadgeOpensThePopUp) {
    auto* button = find<stage::DisplayObject>("showpopUpWeather");
    auto* badge = find<weather::WeatherBtn>("showpopUpWeather.weatherBadge");
    ASSERT_TRUE(button && badge);
    // The press lands on the badge's icon holder, a child of the button, and must still open the
    // pop-up.
    const QPointF at = badge->holder()->bounds(nullptr).center();
    runtime.stage().pointerDown(at);
    runtime.stage().pointerUp(at);
    runtime.advance(600);
    EXPECT_EQ(find<stage::DisplayObject>("popUpWeather")->y(), -1136);
}

TEST_F(SchedulePopUp, ASwipeOnTheSchedulePageMovesTheStripWhileThePopUpIsClosed) {
    ASSERT_TRUE(strip());
    // Kept so that the test can show the swipe moved only the strip and left the closed pop-up in
    // place.
    const double rest = find<stage::DisplayObject>("popUpWeather")->y();
    runtime.stage().swipe(-1, 0);
    runtime.advance(600);
    EXPECT_EQ(strip()->x(), -640);
    EXPECT_EQ(find<stage::DisplayObject>("popUpWeather")->y(), rest);

    // Leaving the schedule drops the slide and its listener; gesture mode stays.
    root->gotoAndStop(5);
    // A listener left behind would go on hearing swipes on frames that have no strip.
    EXPECT_FALSE(runtime.stage().hasListener(stage::EventType::Swipe));
    EXPECT_TRUE(runtime.stage().gestureMode());

    // Back on the schedule a new slide rests on the home panel and hears swipes again.
    root->gotoAndStop(3);
    fakes.deliver();
    ASSERT_TRUE(strip());
    // The old strip was left at -640. A start at 0 shows that the new slide does not inherit that
    // place.
    EXPECT_EQ(strip()->x(), 0);
    runtime.stage().swipe(-1, 0);
    runtime.advance(600);
    EXPECT_EQ(strip()->x(), -640);
}
