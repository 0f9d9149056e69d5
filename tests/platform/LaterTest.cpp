// Completions queued for the app's thread: whether any is still waiting, which the cold-start
// report asks before it draws the start page.
#include "platform/Later.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs the app's events until no completion waits (or a long while has passed).
void drain() {
    QElapsedTimer real;
    real.start();
    while (platform::laterPending() && real.elapsed() < 5000)
        QCoreApplication::processEvents();
}

TEST(Later, PendingUntilEveryQueuedCompletionHasRunOrBeenDropped) {
    drain();
    ASSERT_FALSE(platform::laterPending());
    auto owner = std::make_shared<int>(0);
    auto gone = std::make_shared<int>(0);
    int ran = 0;
    platform::runLater(owner, [&] {
        ++ran;
        // A completion queued by a completion keeps the queue pending.
        platform::runLater(owner, [&] { ++ran; });
    });
    platform::runLater(gone, [&] { ++ran; });
    gone.reset(); // its completion is dropped when its turn comes
    EXPECT_TRUE(platform::laterPending());
    drain();
    EXPECT_FALSE(platform::laterPending());
    EXPECT_EQ(ran, 2);
}

} // namespace
