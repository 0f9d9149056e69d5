#pragma once
// Helpers of the services' tests: waiting on the app's event loop, and the point after which a
// completion queued "later" has had its turn.

#include "platform/Later.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

namespace testsupport {

// Runs the event loop until pred holds or timeoutMs of real time have passed; the result of
// pred. The time-out only bounds a failing test; a passing one never waits for it.
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Returns once every completion queued through platform::runLater before this call has run:
// such completions run in the order they were queued, so a marker queued now comes after them.
inline void drainLater() {
    auto token = platform::makeLifeToken();
    bool reached = false;
    platform::runLater(token, [&reached] { reached = true; });
    waitUntil([&] { return reached; });
}

} // namespace testsupport
