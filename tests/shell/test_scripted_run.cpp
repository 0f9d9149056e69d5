// Scripted runs: the app binary driven off-screen by a script, its snapshot and dump read back;
// and the runner's steps in-process, where their timing and targets can be seen.
#include "stage/Clock.h"
#include "stage/Runtime.h"
#include "stage/ScriptRunner.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Scripts are run in two ways here. The first tests start the app binary through runApp in a
// temporary folder and judge it by its exit code, its error text and the pictures and dumps it
// leaves there. The RunnerTest cases instead hand the script to a ScriptRunner inside the test
// process, so stage events and clock values can be checked directly. Except for the broken-art
// run, both use this art folder, so the names, coordinates and colours expected below depend on
// what it holds.
const QString kFixtureArt = QStringLiteral(DUGBY_FIXTURES "/art");

struct AppRun {
    // Stays -1 unless the process exits normally, so a crashed run can't be taken for the codes 0,
    // 1 and 2 the tests expect.
    int code = -1;
    QString errors;
};

// Runs the app off-screen on the fixture art with the script, in dir.
AppRun runApp(const QTemporaryDir& dir, const QString& script, QStringList extra = {}) {
    QFile f(dir.filePath("script.txt"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(script.toUtf8());
    // Closing flushes the buffered text to disk; the app could otherwise open a script that is
    // still empty.
    f.close();
    QProcess app;
    // The relative script.txt, and the relative snapshot and dump names inside scripts, are then
    // found in the temporary folder.
    app.setWorkingDirectory(dir.path());
    QStringList args = {"--storage", dir.filePath("storage"), "--art", kFixtureArt, "--script", "script.txt"};
    // Extras go last, so a test can give an option a second time: the broken-art test passes its
    // own --art after the fixture one and expects the error to come from its folder.
    args += extra;
    app.start(QStringLiteral(DUGBY_APP_BINARY), args);
    // False after a minute, and also when the program never started. The second wait lets the
    // killed process end before its status is read.
    if (!app.waitForFinished(60000)) {
        app.kill();
        app.waitForFinished();
        ADD_FAILURE() << "the app did not finish";
    }
    AppRun r;
    r.code = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
    r.errors = QString::fromUtf8(app.readAllStandardError());
    return r;
}

// A file that can't be opened or parsed gives an empty object, so later lookups yield defaults
// such as 0 or an empty string and their expectations fail without a crash.
QJsonObject readJson(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Every node carries the common keys, and the keys of its type.
void checkNode(const QJsonObject& n) {
    for (const char* key : {"name", "type", "class", "x", "y", "scaleX", "scaleY", "rotation", "width", "height", "alpha", "visible", "children"})
        EXPECT_TRUE(n.contains(key)) << key << " missing in " << n.value("name").toString().toStdString();
    const QString type = n.value("type").toString();
    EXPECT_TRUE(QStringList({"clip", "container", "shape", "text", "bitmap", "button", "picture"}).contains(type));
    // Comparing the two booleans checks both directions: a clip must have the key, and a node of
    // another type must not.
    EXPECT_EQ(n.contains("frame"), type == "clip");
    EXPECT_EQ(n.contains("playing"), type == "clip");
    EXPECT_EQ(n.contains("text"), type == "text");
    EXPECT_EQ(n.contains("textColor"), type == "text");
    for (const auto& c : n.value("children").toArray()) checkNode(c.toObject());
}

// Looks at direct children only and returns the first match; an empty object stands for no match.
QJsonObject childNamed(const QJsonObject& n, const QString& name) {
    for (const auto& c : n.value("children").toArray())
        if (c.toObject().value("name").toString() == name) return c.toObject();
    return {};
}

TEST(ScriptedRun, TapsSnapshotsAndDumpsReadBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AppRun r = runApp(dir,
                         "# a screen of 480 x 852 shows the stage at scale 0.75\n"
                         "wait 50\n"
                         "tap 10 10\n"
                         "press 300 450   # on the knob\n"
                         "snapshot shots/held.png\n"
                         "release 300 450\n"
                         "tapname box.label\n"
                         "snapshot shots/up.png\n"
                         "dump tree.json\n"
                         "resize 640 960\n"
                         "snapshot shots/resized.png\n"
                         "dump resized.json\n",
                         {"--screen", "480x852"});
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();

    // No test code creates the shots folder, so the snapshot step has to make it.
    const QImage held(dir.filePath("shots/held.png")), up(dir.filePath("shots/up.png"));
    ASSERT_EQ(held.size(), QSize(480, 852));
    ASSERT_EQ(up.size(), QSize(480, 852));
    // At scale 0.75, x is 300 * 0.75 = 225 and y is 450 * 0.75 = 337.5, read at pixel 337. The
    // held picture was taken between press and release, the other after both.
    EXPECT_EQ(held.pixelColor(225, 337), QColor("#ffff00")); // the knob's pressed look at (300, 450)
    EXPECT_EQ(up.pixelColor(225, 337), QColor("#0000ff"));
    EXPECT_EQ(up.pixelColor(5, 5), QColor("#ff0000"));
    EXPECT_EQ(up.pixelColor(5, 80), QColor(Qt::white));       // 100 units = 75 pixels
    // Pixel 800 is about 1067 units down, past the stage's 960 but within the 1136 units that 852
    // pixels show.
    EXPECT_EQ(up.pixelColor(5, 800), QColor("#00ff00"));      // beyond the stage, drawn too
    EXPECT_EQ(QImage(dir.filePath("shots/resized.png")).size(), QSize(640, 960));

    const QJsonObject dump = readJson(dir.filePath("tree.json"));
    const QJsonObject stage = dump.value("stage").toObject();
    // The stage keeps its designed 640 x 960 on a 480 x 852 screen; only fullScreenHeight, in
    // pixels, follows the screen, as the dump after the resize confirms.
    EXPECT_EQ(stage.value("width").toDouble(), 640);
    EXPECT_EQ(stage.value("height").toDouble(), 960);
    EXPECT_EQ(stage.value("frameRate").toDouble(), stage::Clock::kDefaultFrameRate);
    EXPECT_EQ(stage.value("fullScreenHeight").toDouble(), 852);
    EXPECT_TRUE(dump.value("services").isObject());

    const QJsonObject root = dump.value("root").toObject();
    checkNode(root);
    EXPECT_EQ(root.value("type").toString(), "clip");
    EXPECT_EQ(root.value("class").toString(), "RootTimeline");
    EXPECT_EQ(root.value("frame").toInt(), 1);
    QStringList names;
    for (const auto& c : root.value("children").toArray()) names << c.toObject().value("name").toString();
    // List equality also fixes the order of the children, not just their presence.
    EXPECT_EQ(names, QStringList({"top", "beyond", "knob", "box", "hidden"}));
    EXPECT_EQ(childNamed(root, "knob").value("type").toString(), "button");
    const QJsonObject box = childNamed(root, "box");
    EXPECT_EQ(box.value("x").toDouble(), 10);
    EXPECT_EQ(box.value("y").toDouble(), 200);
    const QJsonObject label = childNamed(box, "label");
    EXPECT_EQ(label.value("type").toString(), "text");
    EXPECT_EQ(label.value("text").toString(), "Hello");
    EXPECT_EQ(label.value("textColor").toString(), "#123456");
    EXPECT_FALSE(childNamed(root, "hidden").value("visible").toBool());

    EXPECT_EQ(readJson(dir.filePath("resized.json")).value("stage").toObject().value("fullScreenHeight").toDouble(), 960);
}

TEST(ScriptedRun, BrokenStepsEndWithCodeTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"wait 10\n\n# fine so far\nfrobnicate 3\nsnapshot never.png\n", "line 4"},
        {"tapname box.nothing\n", "line 1"},
        {"wait 5\ntap 10\n", "line 2"},
        {"swipe sideways\n", "line 1"},
        {"key\n", "line 1"},
        {"wait 5\nkey Ctrl+Q\n", "line 2"},
        {"key NoSuchKey\n", "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const AppRun r = runApp(dir, c.script);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.errors.contains(c.says)) << r.errors.toStdString();
        // The first script asks for this snapshot after its bad step, so the file would show that
        // the run went on past the error.
        EXPECT_FALSE(QFile::exists(dir.filePath("never.png")));
    }
}

TEST(ScriptedRun, BrokenArtStopsTheStartNamingFileAndLine) {
    QTemporaryDir dir, art;
    ASSERT_TRUE(dir.isValid() && art.isValid());
    QFile f(art.filePath("root.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The rect stands on the third line of the file, which is where the ":3:" expected below comes
    // from.
    f.write("<art>\n  <symbol class=\"Root\">\n    <rect w=\"10\" h=\"10\" fill=\"#00ff00\" blend=\"add\"/>\n  </symbol>\n</art>\n");
    f.close();
    const AppRun r = runApp(dir, "snapshot never.png\n", {"--art", art.path()});
    // A start that fails on its art gives 1, apart from the 2 of a broken script step.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.errors.contains(art.filePath("root.xml") + ":3:")) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("never.png")));
}

// Puts the fixture art's root clip on a fresh stage for each test. The assertion in SetUp is
// fatal, so a test body doesn't run with a null root.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.symbols().loadArt(kFixtureArt);
        root = runtime.symbols().createAs<stage::Clip>("RootTimeline");
        ASSERT_TRUE(root);
        runtime.stage().addChild(root);
    }
    stage::Runtime runtime;
    std::shared_ptr<stage::Clip> root;
};

TEST_F(RunnerTest, PathsFindTheTopmostVisibleMatch) {
    auto box = root->child<stage::Container>("box");
    auto hidden = root->child<stage::Container>("hidden");
    ASSERT_TRUE(box && hidden);
    using stage::ScriptRunner;
    // Both box and hidden contain a label, and hidden comes later among the root's children. The
    // bare name still finds the one in box, because an invisible parent is passed over.
    EXPECT_EQ(ScriptRunner::findPath(*root, "label"), box->childByName("label").get());
    // Naming the invisible container outright does reach its label.
    EXPECT_EQ(ScriptRunner::findPath(*root, "hidden.label"), hidden->childByName("label").get());
    EXPECT_EQ(ScriptRunner::findPath(*root, "knob"), root->childByName("knob").get());
    EXPECT_EQ(ScriptRunner::findPath(*root, "box.nothing"), nullptr);
    // An empty part between dots matches nothing; it isn't skipped. The next check shows that a
    // path runs from parent to child, not the reverse.
    EXPECT_EQ(ScriptRunner::findPath(*root, "box..label"), nullptr);
    EXPECT_EQ(ScriptRunner::findPath(*root, "label.box"), nullptr);
}

TEST_F(RunnerTest, WaitRunsTheClockWithRealTimeAndHandlesEvents) {
    stage::ScriptRunner runner(runtime, root);
    bool timerFired = false;
    // This timer needs Qt's event loop, so it fires only if the wait handles events while time
    // passes.
    QTimer::singleShot(20, [&] { timerFired = true; });
    QElapsedTimer real;
    real.start();
    EXPECT_EQ(runner.run("wait 120\n", "inline"), 0) << runner.error().toStdString();
    // elapsed() counts whole milliseconds, so one is allowed for rounding, while the stage clock
    // must have moved by exactly 120.
    EXPECT_GE(real.elapsed(), 119);
    EXPECT_DOUBLE_EQ(runtime.clock().now(), 120);
    // 120 ms at 60 frames a second is 7.2 frames, so at least 7 whole ticks.
    EXPECT_GE(runtime.clock().ticks(), 7); // 60 frames a second
    EXPECT_TRUE(timerFired);
}

TEST_F(RunnerTest, DragMovesOnEveryFrameFromPressToRelease) {
    std::vector<std::pair<stage::EventType, QPointF>> heard;
    auto& s = runtime.stage();
    for (auto type : {stage::EventType::Press, stage::EventType::Move, stage::EventType::Release})
        s.addListener(type, {this, "record"}, [&](stage::Event& e) { heard.emplace_back(e.type, e.stagePos); });
    stage::ScriptRunner runner(runtime, root);
    ASSERT_EQ(runner.run("drag 20 30 320 30 100\n", "inline"), 0) << runner.error().toStdString();
    // The press first moves the pointer to its point.
    const auto press = std::find_if(heard.begin(), heard.end(), [](const auto& h) { return h.first == stage::EventType::Press; });
    ASSERT_NE(press, heard.end());
    EXPECT_EQ(press->second, QPointF(20, 30));
    // Drops the move that came before the press, leaving the press at the front. Only the drag's
    // own moves are then counted.
    heard.erase(heard.begin(), press);
    EXPECT_EQ(heard.back().first, stage::EventType::Release);
    EXPECT_EQ(heard.back().second, QPointF(320, 30));
    int moves = 0;
    double lastX = 20;
    for (const auto& [type, at] : heard) {
        if (type != stage::EventType::Move) continue;
        ++moves;
        // Strictly greater, so a frame that repeats the last position fails; the first move must
        // already have left x = 20.
        EXPECT_GT(at.x(), lastX);
        lastX = at.x();
    }
    EXPECT_EQ(moves, 6); // 100 ms at 60 frames a second
    EXPECT_DOUBLE_EQ(lastX, 320);
    EXPECT_GE(runtime.clock().now(), 100);
}

TEST_F(RunnerTest, KeySendsTheNamedKeyToTheStage) {
    std::vector<int> keys;
    runtime.stage().addListener(stage::EventType::KeyDown, {this, "record"}, [&](stage::Event& e) { keys.push_back(e.key); });
    stage::ScriptRunner runner(runtime, root);
    ASSERT_EQ(runner.run("key Escape\nkey Back\nkey F1\n", "inline"), 0) << runner.error().toStdString();
    // Compares the whole list, so the keys must arrive once each and in script order.
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_Back, Qt::Key_F1}));
    EXPECT_TRUE(stage::Stage::isBackKey(keys[0]));
    EXPECT_TRUE(stage::Stage::isBackKey(keys[1]));
    EXPECT_FALSE(stage::Stage::isBackKey(keys[2]));
}

} // namespace
