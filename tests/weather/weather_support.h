#pragma once
// What the weather tests share: the app's art with the shell's and the weather's classes over
// the services' doubles, stored team files, and weather feeds written to order.

#include "platform/Settings.h"
#include "platform/testing/FakeServices.h"
#include "shell/Classes.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"
#include "weather/Classes.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace weathertest {

inline const QString kService = QStringLiteral("http://127.0.0.1:9");
inline const QString kNamespace = QStringLiteral("http://xml.weather.yahoo.com/ns/rss/1.0");

inline QString feedUrl(const QString& code) { return kService + "/forecastrss/" + code + "_f.xml"; }

// A team data file whose teamID reads as written ("19", "2.5"); a null text leaves teamID out.
inline QByteArray teamFile(const QString& teamId) {
    const QByteArray id = teamId.isNull() ? QByteArray() : "<teamID XPOSITION=\"" + teamId.toUtf8() + "\"/>";
    return "<?xml version=\"1.0\"?><MLB><Info>" + id + "<teamCity>New York</teamCity></Info></MLB>";
}

// A weather feed. Each element is written from its attribute text; an empty text leaves the
// element out. The weather elements carry `prefix`, bound to `uri`.
struct Feed {
    QString prefix = QStringLiteral("yweather");
    QString uri = kNamespace;
    QString title = QStringLiteral("Conditions for Flushing, NY at 8:51 am EDT");
    QString location = QStringLiteral(R"(city="Flushing" region="NY")");
    QString atmosphere = QStringLiteral(R"(humidity="65" visibility="10" pressure="29.92" rising="0")");
    QString astronomy = QStringLiteral(R"(sunrise="5:24 am" sunset="8:28 pm")");
    QString wind = QStringLiteral(R"(chill="74" direction="200" speed="9")");
    QString condition = QStringLiteral(R"(text="Partly Cloudy" code="30" temp="74")");
    QStringList forecasts = {
        QStringLiteral(R"(day="Sun" low="68" high="84" code="30")"),
        QStringLiteral(R"(day="Mon" low="70" high="87" code="32")"),
        QStringLiteral(R"(day="Tue" low="69" high="82" code="47")"),
        QStringLiteral(R"(day="Wed" low="64" high="76" code="11")"),
        QStringLiteral(R"(day="Thu" low="63" high="79" code="34")"),
    };

    // Sets one forecast's attributes (0-based).
    Feed& forecast(int i, const QString& attributes) {
        forecasts[i] = attributes;
        return *this;
    }

    QByteArray bytes() const {
        auto element = [&](const char* name, const QString& attributes) {
            return attributes.isEmpty() ? QString() : "<" + prefix + ":" + name + " " + attributes + "/>";
        };
        QString s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" xmlns:" + prefix + "=\"" + uri
                    + "\"><channel><title>Weather - Flushing, NY</title>";
        s += element("location", location) + element("units", R"(temperature="F")") + element("wind", wind)
             + element("atmosphere", atmosphere) + element("astronomy", astronomy);
        s += "<item><title>" + title + "</title>" + element("condition", condition);
        for (const QString& f : forecasts)
            s += element("forecast", f);
        s += "</item></channel></rss>\n";
        return s.toUtf8();
    }
};

inline platform::Settings settings() {
    platform::Settings s = platform::Settings::defaults();
    s.contentServer = kService;
    s.weatherService = kService;
    s.weatherNamespace = kNamespace;
    return s;
}

// The runtime with the app's art, over the doubles; reads and downloads complete on deliver().
class WeatherFixture : public ::testing::Test {
protected:
    WeatherFixture() {
        runtime.symbols().loadArt(stage::SymbolLibrary::defaultArtFolder());
        shell::registerClasses(runtime.symbols());
        weather::registerClasses(runtime.symbols());
    }

    void storeTeam(const QString& teamId) {
        fakes.storage->put(platform::Folder::Storage, "data/currentMLB.xml", teamFile(teamId));
    }

    // Creates a part by class name and puts it on the stage.
    template <class T> std::shared_ptr<T> build(const QString& className) {
        auto part = runtime.symbols().createAs<T>(className);
        EXPECT_TRUE(part) << className.toStdString();
        if (part)
            runtime.stage().addChild(part);
        return part;
    }

    QStringList requests() const { return fakes.http->requestedUrls(); }

    platform::testing::FakeServices fakes{settings()};
    stage::Runtime runtime;
};

inline QString textOf(const stage::Container& face, const char* name) {
    auto field = face.child<stage::TextField>(QLatin1String(name));
    return field ? field->text() : QStringLiteral("<no field %1>").arg(QLatin1String(name));
}

// The class name of the icon a holder shows, "" when it is empty.
inline QString iconIn(const stage::Container& holder) {
    if (holder.numChildren() == 0)
        return {};
    if (holder.numChildren() > 1)
        return QStringLiteral("<%1 icons>").arg(holder.numChildren());
    return holder.childAt(0)->className();
}

} // namespace weathertest
