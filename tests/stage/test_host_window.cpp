// The host window: its size on the desktop, resizes told to the stage, mouse input mapped into
// stage units, key presses, the overlay offered presses first, and the clock following real time.
#include "stage/Clock.h"
#include "stage/HostWindow.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace stage;

namespace {

TEST(HostWindow, FitsThePhoneScreenOnTheDesktop) {
    struct Case {
        QSize screen;
        QRect available;
        QSize expected;
    } cases[] = {
        {{640, 1136}, {0, 0, 1920, 1200}, {640, 1136}},  // fits as it is
        {{640, 1136}, {0, 0, 1366, 768}, {397, 704}},    // scaled to the height left for the frame
        {{640, 1136}, {0, 0, 400, 2000}, {384, 682}},    // scaled to the width
        {{640, 1136}, {}, {640, 1136}},                  // no desktop known
    };
    for (const Case& c : cases) {
        const QSize got = HostWindow::fittingSize(c.screen, c.available);
        EXPECT_EQ(got, c.expected) << got.width() << "x" << got.height();
    }
}

void mouse(QWidget& w, QEvent::Type type, QPointF at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST(HostWindow, ResizesAndInputReachTheStageInStageUnits) {
    Runtime runtime;
    Stage& stage = runtime.stage();
    std::vector<std::pair<EventType, QPointF>> heard;
    int resizes = 0;
    for (auto type : {EventType::Press, EventType::Release})
        stage.addListener(type, {&heard, "record"}, [&](Event& e) { heard.emplace_back(e.type, e.stagePos); });
    stage.addListener(EventType::Resize, {&heard, "resize"}, [&](Event&) { ++resizes; });

    HostWindow window(runtime);
    window.resize(480, 1000); // scale 0.75 by the width, top-aligned
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(stage.screenSize(), QSize(480, 1000));
    EXPECT_EQ(stage.fullScreenHeight(), 1000);
    EXPECT_GE(resizes, 1);
    EXPECT_EQ(window.stageRectToWindow({0, 0, 640, 960}), QRect(0, 0, 480, 720));

    mouse(window, QEvent::MouseButtonPress, {75, 150});
    mouse(window, QEvent::MouseButtonRelease, {75, 150});
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(EventType::Press, QPointF(100, 200)));
    EXPECT_EQ(heard[1], std::make_pair(EventType::Release, QPointF(100, 200)));

    // An overlay that takes the press keeps both the press and its release from the stage.
    QPointF offered;
    window.setOverlay({{}, [&](QPointF at, const QRect&) { offered = at; return at.y() > 900; }, {}});
    mouse(window, QEvent::MouseButtonPress, {10, 950});
    mouse(window, QEvent::MouseButtonRelease, {10, 950});
    EXPECT_EQ(offered, QPointF(10, 950));
    EXPECT_EQ(heard.size(), 2u);
    mouse(window, QEvent::MouseButtonPress, {10, 10});
    EXPECT_EQ(heard.size(), 3u);
}

TEST(HostWindow, KeyPressesReachTheStage) {
    Runtime runtime;
    std::vector<int> keys;
    runtime.stage().addListener(EventType::KeyDown, {&keys, "record"}, [&](Event& e) { keys.push_back(e.key); });
    HostWindow window(runtime);
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Back)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
    }
    // A key held down repeats; the app hears one press.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&window, &repeat);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_Back}));
}

TEST(HostWindow, DrivesTheClockWithRealTime) {
    Runtime runtime;
    HostWindow window(runtime);
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < 100) QApplication::processEvents(QEventLoop::AllEvents, 5);
    // Never ahead of real time, and not far behind it.
    EXPECT_LE(runtime.clock().now(), double(real.elapsed()) + 1);
    EXPECT_GE(runtime.clock().now(), 50);
    EXPECT_GE(runtime.clock().ticks(), 3);
}

} // namespace
