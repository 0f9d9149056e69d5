// Screens of other shapes than 640 x 1136: a tall phone (1080 x 2400 shows 1422 units of the
// page) and a desktop window wider than the page (1280 x 960). Closed panels rest wholly below
// the screen's foot, the dimming layer away is out of sight, and the snapshot's pixels show none
// of them; over the doubles, and as the app binary in a scripted run read back from its dump.
#include "root_harness.h"

#include "shell/OptionsPanels.h"
#include "stage/Renderer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using roottest::Doubles;
using shell::OptionsPanels;
using shell::Panel;

const QSize kScreens[] = {{640, 1136}, {1080, 2400}, {1280, 960}, {640, 960}};

// The pages with a panel, by start-page code.
const int kPageCodes[] = {1, 2, 3, 4, 5, 7};

std::vector<Panel> panelsOn(int frame) {
    std::vector<Panel> out;
    for (const shell::PanelRow& r : OptionsPanels::table())
        if (r.frame == frame)
            out.push_back(r.panel);
    return out;
}

const char* openerOf(Panel p) { return p == Panel::News ? "NEWSslide.showPopUp" : OptionsPanels::row(p).opener; }

// The panel's place in stage units, and whether any of it lies on the screen (the page's column
// down to the screen's full height).
QRectF onStage(const stage::DisplayObject& o) { return o.bounds(nullptr); }
bool seen(const QRectF& box, const stage::Stage& s) {
    return box.intersects(QRectF(0, 0, 640, s.fullHeightInUnits()));
}

class ScreenShapes : public ::testing::Test {
protected:
    stage::DisplayObject* panel(Doubles& app, Panel p) { return app.find(OptionsPanels::row(p).clip); }
};

TEST_F(ScreenShapes, ClosedPanelsRestBelowTheFootAndOpenOnesFillTheScreen) {
    for (const QSize screen : kScreens) {
        for (const int code : kPageCodes) {
            SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << ", page code " << code);
            Doubles app;
            app.stage().setScreenSize(screen);
            app.launchOn(code);
            const double foot = app.stage().fullHeightInUnits();
            for (const Panel p : panelsOn(app.root->currentFrame())) {
                auto* sheet = panel(app, p);
                ASSERT_TRUE(sheet);
                // At rest: below the foot, and no higher than the layout put it.
                EXPECT_GE(onStage(*sheet).top(), foot - 1e-9);
                EXPECT_GE(sheet->y(), 0);
                if (foot <= 1136) {
                    EXPECT_EQ(sheet->y(), 0); // the designed place where it is out of view
                }
                EXPECT_FALSE(seen(onStage(*sheet), app.stage()));
                const double rest = sheet->y();
                EXPECT_EQ(app.root->panelPositions().*OptionsPanels::row(p).restY, rest);

                roottest::tap(app.stage(), app.find(openerOf(p)));
                app.runtime.advanceFrames(40);
                EXPECT_EQ(sheet->y(), -1136);
                // Its ground covers the page down to the foot.
                EXPECT_LE(onStage(*sheet).top(), 0);
                EXPECT_GE(onStage(*sheet).bottom(), foot);
                const auto* dimming = app.find("alphaBG");
                ASSERT_TRUE(dimming);
                EXPECT_GE(onStage(*dimming).bottom(), foot);

                roottest::tap(app.stage(), app.find(QString(OptionsPanels::row(p).clip) + ".closePopUp"));
                // The dimming layer leaves the page's column at once, its fade running on.
                EXPECT_GE(onStage(*dimming).left(), 640);
                app.runtime.advanceFrames(40);
                EXPECT_EQ(sheet->y(), rest);
                EXPECT_FALSE(seen(onStage(*sheet), app.stage()));
            }
        }
    }
}

TEST_F(ScreenShapes, AResizeMovesTheRestPlacesWithTheFoot) {
    Doubles app;
    app.launchOn(shell::pages::kCodeSchedule);
    auto* options = panel(app, Panel::Fixt);
    auto* weather = panel(app, Panel::Weather);
    ASSERT_TRUE(options && weather);
    EXPECT_EQ(options->y(), 0);

    app.stage().setScreenSize({1080, 2400});
    const double foot = app.stage().fullHeightInUnits();
    for (auto* sheet : {options, weather})
        EXPECT_GE(onStage(*sheet).top(), foot - 1e-9);
    EXPECT_EQ(app.root->panelPositions().invisible_FixtFav, options->y());

    // An open panel stays open, and closes to the place of the screen it then has.
    roottest::tap(app.stage(), app.find("showPopUp"));
    app.runtime.advanceFrames(40);
    app.stage().setScreenSize({640, 1136});
    EXPECT_EQ(options->y(), -1136);
    roottest::tap(app.stage(), app.find("popUpMonths.closePopUp"));
    app.runtime.advanceFrames(10);
    // Mid-slide, the screen grows again: the slide heads for the new place.
    app.stage().setScreenSize({1080, 2400});
    app.runtime.advanceFrames(40);
    EXPECT_GE(onStage(*options).top(), foot - 1e-9);
    EXPECT_EQ(app.root->panelPositions().invisible_FixtFav, options->y());
    app.stage().setScreenSize({640, 1136});
    EXPECT_EQ(options->y(), 0);
}

// The screen as a snapshot shows it, and again with the parts hidden: equal pixels mean the parts
// show nothing.
void expectUnseen(Doubles& app, std::initializer_list<stage::DisplayObject*> parts) {
    stage::Renderer first, second;
    const QImage shown = first.renderStage(app.stage());
    for (auto* p : parts)
        p->setVisible(false);
    const QImage without = second.renderStage(app.stage());
    for (auto* p : parts)
        p->setVisible(true);
    EXPECT_EQ(shown, without);
}

TEST_F(ScreenShapes, ASnapshotShowsNoClosedPanelOnATallPhone) {
    Doubles app;
    app.stage().setScreenSize({1080, 2400});
    app.launchOn(shell::pages::kCodeSchedule);
    expectUnseen(app, {panel(app, Panel::Fixt), panel(app, Panel::Weather)});
    // Opened and closed again, the same.
    roottest::tap(app.stage(), app.find("showpopUpWeather"));
    app.runtime.advanceFrames(40);
    roottest::tap(app.stage(), app.find("popUpWeather.closePopUp"));
    app.runtime.advanceFrames(40);
    expectUnseen(app, {panel(app, Panel::Fixt), panel(app, Panel::Weather)});
}

TEST_F(ScreenShapes, ASnapshotShowsNoDimmingBesideThePageInAWideWindow) {
    Doubles app;
    app.stage().setScreenSize({1280, 960});
    app.launchOn(shell::pages::kCodeScores);
    roottest::tap(app.stage(), app.find("showPopUp"));
    app.runtime.advanceFrames(150); // fully dimmed
    roottest::tap(app.stage(), app.find("popUpMonthsScores.closePopUp"));
    app.runtime.advanceFrames(40); // the panel is back; the fade-out runs on
    auto* dimming = app.find("alphaBG");
    ASSERT_TRUE(dimming);
    ASSERT_GT(dimming->alpha(), 0.2);
    expectUnseen(app, {dimming, panel(app, Panel::Scores)});
    // The sides of the window show the surround, not the strip of months beside the page.
    const QImage shot = stage::Renderer().renderStage(app.stage());
    EXPECT_EQ(shot.pixelColor(1100, 500), stage::Renderer::kSurround);
    EXPECT_EQ(shot.pixelColor(100, 500), stage::Renderer::kSurround);
}

// --- the app binary --------------------------------------------------------------------------

// The highest point of a dumped node's parts, in its parent's units (the parts are drawn from
// their origin down, as the art's are).
double topOf(const QJsonObject& n) {
    double top = std::numeric_limits<double>::infinity();
    for (const auto& c : n.value("children").toArray())
        top = std::min(top, topOf(c.toObject()));
    const double own = std::isinf(top) ? 0 : top * n.value("scaleY").toDouble();
    return n.value("y").toDouble() + own;
}

TEST(ScreenShapesScriptedRun, ADumpAtATallPhoneShowsNoPartOfAClosedPanelOnTheScreen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath("app"));
    QDir().mkpath(dir.filePath("storage"));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // Nothing to download: a closed port.
    ASSERT_TRUE(write(dir.filePath("app/settings.xml"), roottest::settingsFile("http://127.0.0.1:9/team.xml")));
    ASSERT_TRUE(write(dir.filePath("app/defaultView.xml"), roottest::kShippedStartPage));
    ASSERT_TRUE(write(dir.filePath("storage/defaultView.xml"), shell::StartPage::text(1)));
    ASSERT_TRUE(write(dir.filePath("script.txt"), "wait 300\n"
                                                  "tapname showPopUp\nwait 700\n"
                                                  "tapname popUpMonths.closePopUp\nwait 700\n"
                                                  "dump tree.json\n"
                                                  "snapshot shot.png\n"));
    QProcess app;
    app.setWorkingDirectory(dir.path());
    app.start(QStringLiteral(DUGBY_APP_BINARY),
              {"--app-folder", dir.filePath("app"), "--storage", dir.filePath("storage"), "--content-server",
               "http://127.0.0.1:9", "--screen", "1080x2400", "--script", "script.txt"});
    ASSERT_TRUE(app.waitForFinished(60000));
    ASSERT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();

    QFile f(dir.filePath("tree.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject dump = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonObject st = dump.value("stage").toObject();
    EXPECT_EQ(st.value("fullScreenHeight").toInt(), 2400);
    const double foot = st.value("fullHeightInUnits").toDouble();
    EXPECT_NEAR(foot, 2400 / 1.6875, 1e-9);
    const QJsonObject root = dump.value("root").toObject();
    EXPECT_EQ(root.value("frame").toInt(), shell::pages::kSchedule);
    int panels = 0;
    for (const auto& c : root.value("children").toArray()) {
        const QJsonObject n = c.toObject();
        const QString name = n.value("name").toString();
        if (name == "popUpMonths" || name == "popUpWeather") {
            ++panels;
            EXPECT_GE(topOf(n), foot) << name.toStdString();
        }
        if (name == "alphaBG") {
            EXPECT_GE(n.value("x").toDouble(), 640);
        }
    }
    EXPECT_EQ(panels, 2);
    EXPECT_EQ(QImage(dir.filePath("shot.png")).size(), QSize(1080, 2400));
}

} // namespace
