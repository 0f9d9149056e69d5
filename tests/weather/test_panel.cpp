// The weather panels' fill: the 23 value fields with their suffixes, the weekday labels and the
// six icons, all or nothing by the feed's current condition and five forecasts.
#include "weather_support.h"

#include "weather/WeatherPanel.h"

#include <QFile>
#include <QSet>

using namespace weathertest;
using weather::WeatherPanel;

namespace {

// The order is part of the tests: look() lists the texts in this order, and some tests pick them
// by index, with "tomorrow" at 23 and "day5" at 26. A name inserted in the middle shifts both, as
// well as the expected list of the full feed.
const char* const kFields[] = {"title", "provincia", "temp", "condition", "max", "min", "maxt", "mint",
                               "max3", "min3", "max4", "min4", "max5", "min5", "humedad", "visibility",
                               "pressure", "rising", "sunrise", "sunset", "windchill", "direction", "speed",
                               "tomorrow", "day3", "day4", "day5"};

// Builds panels over the faked services and reads them back as plain strings, so that a whole
// panel can be compared in one step.
class Panel : public WeatherFixture {
protected:
    // A home panel for club 19 whose feed is answered with the bytes.
    std::shared_ptr<WeatherPanel> filledWith(const QByteArray& feed, const char* className = "Weather") {
        storeTeam("19");
        // The answer must be registered under the address the class will ask for: club 19 has
        // 11368 in the home table and 34986 in the spring-training table.
        fakes.http->answer(feedUrl(QLatin1String(className) == QLatin1String("Weather") ? "11368" : "34986"), feed);
        auto panel = build<WeatherPanel>(QLatin1String(className));
        // Completes both the read of the team file and the download that follows from it, so the
        // panel is returned already filled, or left as designed if the feed was refused.
        fakes.deliver();
        return panel;
    }
    static stage::Container& face(const WeatherPanel& p) { return *p.front(); }
    static stage::Container& holder(const WeatherPanel& p, const char* name) {
        return *p.front()->child<stage::Container>(QLatin1String(name));
    }
    // Every text of the face and every holder's icon.
    static QStringList look(const WeatherPanel& p) {
        // The result holds 27 texts followed by 6 icon names, with "" for an empty holder.
        QStringList out;
        for (const char* name : kFields)
            out << textOf(face(p), name);
        for (const auto& h : WeatherPanel::holders())
            out << iconIn(holder(p, h.name));
        return out;
    }
    // Gives the look of a panel that has had no deliver(), which means the texts drawn in the art.
    // The list is a copy, so later deliveries cannot change it.
    QStringList designedLook() {
        auto untouched = build<WeatherPanel>("Weather");
        return look(*untouched);
    }
};

} // namespace

TEST_F(Panel, TheFaceAndItsSixHoldersStandAboveTheDesignedParts) {
    auto panel = build<WeatherPanel>("Weather");
    ASSERT_TRUE(panel->front());
    EXPECT_EQ(panel->front()->className(), "Front");
    EXPECT_EQ(panel->front()->name(), "_front");
    // The face is the panel's last child and therefore drawn above the rest.
    EXPECT_EQ(panel->childAt(panel->numChildren() - 1), panel->front());
    EXPECT_EQ(QPointF(panel->front()->x(), panel->front()->y()), QPointF(0, 0));
    const auto& face = *panel->front();
    // The holders are the last six children of the face, in the order of holders(), so they too
    // lie above the designed parts.
    const int first = face.numChildren() - 6;
    for (int i = 0; i < 6; ++i) {
        const auto& h = WeatherPanel::holders()[size_t(i)];
        auto placed = face.childAt(first + i);
        EXPECT_EQ(placed->name(), QLatin1String(h.name));
        EXPECT_EQ(QPointF(placed->x(), placed->y()), QPointF(h.x, h.y)) << h.name;
        EXPECT_EQ(iconIn(static_cast<stage::Container&>(*placed)), "");
    }
    for (const char* name : kFields)
        EXPECT_TRUE(face.child<stage::TextField>(QLatin1String(name))) << name;
}

TEST_F(Panel, AFullFeedFillsEveryFieldIconAndWeekday) {
    Feed f;
    // The second forecast gets 3200 in place of 32 so that the code outside the 0 to 47 run is
    // also followed through to an icon.
    f.forecast(1, R"(day="Mon" low="70" high="87" code="3200")");
    auto panel = filledWith(f.bytes());
    const QString deg = QStringLiteral("\u00B0");
    // The order is that of kFields, then that of the holders. Temperatures gain a degree sign and
    // the city gains " Weather", while the other values stay bare. For the icons, code 47 belongs
    // to group 7 and the fourth holder's set writes that as "Weather307"; code 11 belongs to group
    // 12 and becomes "Weather412" in the fifth.
    const QStringList want = {
        "Conditions for Flushing, NY at 8:51 am EDT", "Flushing Weather", "74" + deg, "Partly Cloudy",
        "84" + deg, "68" + deg, "87" + deg, "70" + deg, "82" + deg, "69" + deg, "76" + deg, "64" + deg,
        "79" + deg, "63" + deg, "65", "10", "29.92", "0", "5:24 am", "8:28 pm", "74", "200", "9",
        "Monday", "Tuesday", "Wednesday", "Thursday",
        // current 30, forecasts 30, 3200, 47, 11, 34
        "Weather16", "Weather16T", "Weather1313", "Weather307", "Weather412", "Weather516"};
    EXPECT_EQ(look(*panel), want);
    ASSERT_TRUE(panel->xmlData());
    for (const auto& h : WeatherPanel::holders()) {
        // The icon must sit unscaled at the holder's origin, since the holder alone carries the
        // position.
        const auto& icon = *holder(*panel, h.name).childAt(0);
        EXPECT_EQ(QPointF(icon.x(), icon.y()), QPointF(0, 0));
        EXPECT_EQ(icon.scaleX(), 1);
        EXPECT_EQ(icon.scaleY(), 1);
    }
}

TEST_F(Panel, FewerThanFiveForecastsOrNoCurrentConditionChangesNothing) {
    const QStringList designed = designedLook();
    Feed four;
    // Four forecasts with a current condition, then five forecasts without one, then text that
    // does not parse: each breaks a different requirement, and none may leave a half-filled face.
    four.forecasts.removeLast();
    Feed noCondition;
    noCondition.condition.clear();
    for (const QByteArray& feed : {four.bytes(), noCondition.bytes(), QByteArray("<rss><channel>")}) {
        auto panel = filledWith(feed);
        EXPECT_EQ(look(*panel), designed);
    }
}

TEST_F(Panel, SixForecastsUseTheFirstFive) {
    Feed six;
    // The sixth forecast has a high of 99 and the fifth one of 78, so the text of "max5" shows
    // which of them was used.
    six.forecasts << R"(day="Fri" low="50" high="99" code="26")";
    six.forecast(4, R"(day="Thu" low="61" high="78" code="26")");
    auto panel = filledWith(six.bytes());
    EXPECT_EQ(textOf(face(*panel), "max5"), QStringLiteral("78\u00B0"));
    EXPECT_EQ(textOf(face(*panel), "min5"), QStringLiteral("61\u00B0"));
    EXPECT_EQ(textOf(face(*panel), "day5"), "Thursday");
    EXPECT_EQ(iconIn(holder(*panel, "_weatherDay5")), "Weather517");
}

TEST_F(Panel, MissingValuesLeaveTheirSuffixesAlone) {
    Feed sparse;
    sparse.location.clear();
    sparse.atmosphere.clear();
    // A condition with nothing but a code still counts as present, so the panel is filled and the
    // missing values come out as empty texts. A suffix is added even to an empty value, which
    // leaves a lone degree sign or " Weather".
    sparse.condition = R"(code="26")";
    sparse.forecast(0, R"(day="Sunday" code="26")");
    auto panel = filledWith(sparse.bytes());
    EXPECT_EQ(textOf(face(*panel), "provincia"), " Weather");
    EXPECT_EQ(textOf(face(*panel), "temp"), QStringLiteral("\u00B0"));
    EXPECT_EQ(textOf(face(*panel), "max"), QStringLiteral("\u00B0"));
    EXPECT_EQ(textOf(face(*panel), "condition"), "");
    EXPECT_EQ(textOf(face(*panel), "humedad"), "");
    EXPECT_EQ(textOf(face(*panel), "pressure"), "");
    EXPECT_EQ(textOf(face(*panel), "sunrise"), "5:24 am");
    // "Sunday" is no day: the weekday labels keep the designed texts.
    const QStringList designed = designedLook();
    EXPECT_EQ(textOf(face(*panel), "tomorrow"), designed[23]);
    EXPECT_EQ(textOf(face(*panel), "day5"), designed[26]);
}

// Three codes that have no group, each for its own reason: 48 lies past the list, "" is empty and
// "032" has a leading zero. The other holders must still get their icons, such as "Weather0202"
// from the second forecast's default code 32 in group 2.
TEST_F(Panel, ACodeInNoGroupEmptiesOnlyItsOwnHolder) {
    Feed f;
    f.condition = R"(text="Haze" code="48" temp="70")";
    f.forecast(0, R"(day="Sat" low="1" high="2" code="")");
    f.forecast(2, R"(day="Mon" low="1" high="2" code="032")");
    auto panel = filledWith(f.bytes());
    EXPECT_EQ(iconIn(holder(*panel, "_weatherToday")), "");
    EXPECT_EQ(iconIn(holder(*panel, "_weatherTodayNow")), "");
    EXPECT_EQ(iconIn(holder(*panel, "_weatherTomorrow")), "Weather0202");
    EXPECT_EQ(iconIn(holder(*panel, "_weatherDay3")), "");
    EXPECT_EQ(iconIn(holder(*panel, "_weatherDay4")), "Weather412");
    EXPECT_EQ(textOf(face(*panel), "tomorrow"), "Sunday");
}

TEST_F(Panel, TheSpringTrainingPanelFillsTheSameWayFromItsOwnFeed) {
    Feed f;
    f.location = R"(city="Port St. Lucie")";
    auto panel = filledWith(f.bytes(), "WeatherCBR");
    // Exactly one request goes out, and it is for the spring-training code; the home feed is not
    // touched.
    EXPECT_EQ(requests(), QStringList{feedUrl("34986")});
    EXPECT_EQ(textOf(face(*panel), "provincia"), "Port St. Lucie Weather");
    EXPECT_EQ(iconIn(holder(*panel, "_weatherToday")), "Weather16");
    EXPECT_EQ(iconIn(holder(*panel, "_weatherDay3")), "Weather307");
}

TEST_F(Panel, APanelDroppedBeforeItsFeedArrivesIsLeftAlone) {
    storeTeam("19");
    // Holds the download open, so that the first deliver() gets as far as sending the request but
    // the answer can be given after the panel is gone.
    fakes.http->setAutoRespond(false);
    {
        auto panel = build<WeatherPanel>("Weather");
        fakes.deliver();
        // The stage holds a reference of its own, so the panel has to be taken off it as well as
        // leave the scope.
        runtime.stage().removeChild(panel.get());
    }
    ASSERT_EQ(requests().size(), 1);
    // The answer now reaches a request whose panel was dropped. The deliver() that follows must
    // run through without using it.
    EXPECT_TRUE(fakes.http->respond(0, Feed().bytes()));
    fakes.deliver();
}

TEST_F(Panel, EverySymbolOfTheSixSetsExistsAndIsAPictureOfItsSetsSize) {
    // One edge length per set, in the order of holders().
    const double sizes[] = {120, 64, 56, 56, 56, 56};
    QSet<QString> names;
    for (size_t set = 0; set < 6; ++set)
        for (int g = 1; g <= 17; ++g) {
            const QString name = WeatherPanel::holders()[set].symbol(g);
            names.insert(name);
            auto icon = runtime.symbols().create(name);
            ASSERT_TRUE(icon) << name.toStdString();
            EXPECT_EQ(QSizeF(icon->width(), icon->height()), QSizeF(sizes[set], sizes[set])) << name.toStdString();
        }
    // Six sets of 17 groups make 102 names. A smaller count would mean that two sets share a
    // symbol name.
    EXPECT_EQ(names.size(), 102);
    EXPECT_TRUE(names.contains("Weather0101") && names.contains("Weather1717") && names.contains("Weather01T")
                && names.contains("Weather301") && names.contains("Weather517"));
}

TEST_F(Panel, TheDemoFeedsFillBothPanels) {
    for (const char* code : {"11368", "34986"}) {
        // DUGBY_SOURCE_DIR is a macro holding a string literal, joined to the rest of the path
        // when compiled.
        QFile file(QStringLiteral(DUGBY_SOURCE_DIR "/demo/content/forecastrss/%1_f.xml").arg(QLatin1String(code)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << code;
        auto panel = filledWith(file.readAll(), QLatin1String(code) == QLatin1String("11368") ? "Weather" : "WeatherCBR");
        for (const auto& h : WeatherPanel::holders())
            EXPECT_NE(iconIn(holder(*panel, h.name)), "") << code << " " << h.name;
        EXPECT_TRUE(textOf(face(*panel), "provincia").endsWith(" Weather")) << code;
        // A feed without a city would give " Weather" alone, which passes the endsWith check
        // above, so it is ruled out separately.
        EXPECT_NE(textOf(face(*panel), "provincia"), " Weather") << code;
    }
}
