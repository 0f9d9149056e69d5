// The application's end with completions still queued: the app quits while reads and downloads
// are under way, and a queued completion may hold the last reference to a service whose Qt
// objects have events of their own queued (the HTTP service's, while requests are in flight).
// The end must not wait for ever on Qt's event queue.
#include "platform/DesktopServices.h"
#include "platform/Later.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr const char* kChild = "DUGBY_TEARDOWN_CHILD";

TEST(Teardown, QueuedCompletionHoldingAnObjectWithQueuedEventsEndsTheProcess) {
    if (qEnvironmentVariableIsSet(kChild)) {
        // The child: the app's services, a queued completion that holds the last reference to
        // an object, and then an event queued for that object. The process then ends.
        static QTemporaryDir tmp;
        platform::DesktopOptions o;
        o.appFolder = tmp.filePath("app");
        o.storageFolder = tmp.filePath("storage");
        platform::installDesktopServices(o);
        auto busy = std::make_shared<QObject>();
        static const auto owner = std::make_shared<int>(0);
        platform::runLater(owner, [busy] {});
        QCoreApplication::postEvent(busy.get(), new QEvent(QEvent::User));
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChild, "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Teardown.QueuedCompletionHoldingAnObjectWithQueuedEventsEndsTheProcess"});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool ended = child.waitForFinished(20000);
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "the process hung at its end";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

} // namespace
