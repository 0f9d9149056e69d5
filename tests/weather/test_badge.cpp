// The weather badge: its widget and holder, the current condition's icon (never a forecast's),
// and its place in the schedule page's weather button, which keeps every press.
#include "weather_support.h"

#include "tests/common/Cases.h"
#include "weather/WeatherBtn.h"

using namespace weathertest;
using weather::WeatherBtn;

namespace {

// Fixture for tests that need a badge with a feed already delivered. Each call of shownWith()
// builds a new badge, so one test can try several feeds in turn.
class Badge : public WeatherFixture {
protected:
    // The team and the feed's answer are in place before the badge is built, so a request made
    // during the build already finds both. deliver() runs before the return, so callers can check
    // the icon at once.
    std::shared_ptr<WeatherBtn> shownWith(const QByteArray& feed) {
        storeTeam("19");
        fakes.http->answer(feedUrl("11368"), feed);
        auto badge = build<WeatherBtn>("WeatherBtn");
        fakes.deliver();
        return badge;
    }
    // Only the code varies, and it goes in as given: an empty string yields code="", an attribute
    // that is present but blank. The forecasts keep Feed's defaults.
    static Feed withCondition(const QString& code) {
        Feed f;
        f.condition = "text=\"Now\" code=\"" + code + "\" temp=\"70\"";
        return f;
    }
};

struct BadgeCase {
    const char* label;
    // Text rather than a number, so that "032" stays distinct from "32" and an empty code can be a
    // case.
    QString conditionCode;
    const char* icon; // "" for none
    friend void PrintTo(const BadgeCase& c, std::ostream* os) { *os << c.label; }
};

// Badge already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class BadgeIcons : public Badge, public ::testing::WithParamInterface<BadgeCase> {};

// Codes are matched strictly: "32" has an icon, as the last test shows, but "032" has none. 3200
// has one although 48 is already past the list.
const BadgeCase kBadgeCases[] = {
    {"not_available", "3200", "Weatherbtn13"}, {"cloudy", "26", "Weatherbtn17"},
    {"tornado", "0", "Weatherbtn4"},           {"past_the_list", "48", ""},
    {"negative", "-1", ""},                    {"leading_zero", "032", ""},
    {"empty", "", ""},
};

} // namespace

TEST_F(Badge, TheHolderSitsInTheWidgetAtItsPlace) {
    auto badge = build<WeatherBtn>("WeatherBtn");
    // Fatal on failure, because the lines below dereference both.
    ASSERT_TRUE(badge->widget() && badge->holder());
    EXPECT_EQ(badge->widget()->className(), "weatherWidget");
    EXPECT_EQ(badge->widget()->name(), "_weatherwidget");
    EXPECT_EQ(badge->widget()->parent(), badge.get());
    EXPECT_EQ(QPointF(badge->widget()->x(), badge->widget()->y()), QPointF(0, 0));
    EXPECT_EQ(badge->holder()->name(), "_weatherToday");
    EXPECT_EQ(badge->holder()->parent(), badge->widget().get());
    // The last child is the topmost, so the icon is drawn over the rest of the widget.
    EXPECT_EQ(badge->widget()->childAt(badge->widget()->numChildren() - 1), badge->holder());
    EXPECT_EQ(QPointF(badge->holder()->x(), badge->holder()->y()), QPointF(550, 75));
    // Nothing has been delivered yet, so the holder starts without an icon.
    EXPECT_EQ(iconIn(*badge->holder()), "");
}

TEST_P(BadgeIcons, TheCurrentConditionsCodePicksTheIcon) {
    auto badge = shownWith(withCondition(GetParam().conditionCode).bytes());
    EXPECT_EQ(iconIn(*badge->holder()), QLatin1String(GetParam().icon));
}

INSTANTIATE_TEST_SUITE_P(Codes, BadgeIcons, ::testing::ValuesIn(kBadgeCases), cases::ByLabel());

TEST_F(Badge, ItShowsTheConditionNotAForecast) {
    Feed f = withCondition("31"); // clear night
    // Code 32 would give Weatherbtn2, so a badge that read the forecast would fail here.
    f.forecast(0, R"(day="Sun" low="60" high="80" code="32")");
    auto badge = shownWith(f.bytes());
    EXPECT_EQ(iconIn(*badge->holder()), "Weatherbtn8");
}

TEST_F(Badge, OneForecastIsEnoughButNoneOrNoConditionShowsNothing) {
    Feed one = withCondition("26");
    one.forecasts = {R"(day="Sun" code="26")"};
    EXPECT_EQ(iconIn(*shownWith(one.bytes())->holder()), "Weatherbtn17");

    // The condition is still the valid 26, so only the missing forecasts can account for the empty
    // holder.
    Feed none = withCondition("26");
    none.forecasts.clear();
    EXPECT_EQ(iconIn(*shownWith(none.bytes())->holder()), "");

    Feed noCondition;
    noCondition.condition.clear();
    EXPECT_EQ(iconIn(*shownWith(noCondition.bytes())->holder()), "");
    EXPECT_EQ(iconIn(*shownWith("no xml")->holder()), "");
}

TEST_F(Badge, EveryBadgeIconExists) {
    for (int g = 1; g <= 17; ++g)
        EXPECT_TRUE(runtime.symbols().has(WeatherBtn::iconSymbol(g))) << g;
    EXPECT_EQ(WeatherBtn::iconSymbol(7), "Weatherbtn7");
}

TEST_F(Badge, InTheWeatherButtonItsIconFillsTheFaceAndEveryPressIsTheButtons) {
    storeTeam("19");
    fakes.http->answer(feedUrl("11368"), withCondition("32").bytes());
    auto button = build<stage::Clip>("WeatherButton");
    fakes.deliver();
    auto badge = std::dynamic_pointer_cast<WeatherBtn>(stage::findDescendant(*button, "weatherBadge"));
    ASSERT_TRUE(badge);
    // The geometry below means something only with the icon in place.
    ASSERT_EQ(iconIn(*badge->holder()), "Weatherbtn2");

    // The badge's art, its icon included, lies on the button's 72 x 72 face.
    const QRectF face(0, 0, 72, 72);
    // Measured in the button's own coordinates, so any scaling or offset between badge and button
    // is included.
    const QRectF art = badge->bounds(button.get());
    EXPECT_TRUE(face.contains(art)) << art.x() << "," << art.y() << " " << art.width() << "x" << art.height();
    const QRectF icon = badge->holder()->bounds(button.get());
    EXPECT_GE(icon.width(), 56);
    EXPECT_LE(std::abs(icon.center().x() - 36), 1);
    EXPECT_LE(std::abs(icon.center().y() - 36), 1);

    // Presses over the icon, and where the badge's own space lies outside the face, are the
    // button's own.
    for (QPointF p : {icon.center(), QPointF(10, 10), QPointF(-300, 20)}) {
        // pointerTarget() takes stage coordinates. Over the face the hit must be the button
        // itself, not the badge inside it; at (-300, 20) nothing may be hit.
        auto* target = runtime.stage().pointerTarget(button->localToStage(p));
        if (face.contains(p))
            EXPECT_EQ(target, button.get()) << p.x() << "," << p.y();
        else
            EXPECT_EQ(target, nullptr) << p.x() << "," << p.y();
    }
}
