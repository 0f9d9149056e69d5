/*
 * Runs queued completions one by one, or drops them.
 */
#include "platform/testing/Pending.h"

namespace platform::testing {

bool Pending::runOne() {
    if (queue_.empty())
        return false;
    auto fn = std::move(queue_.front());
    // Popped before the call, so fn may itself post or clear the queue.
    queue_.pop_front();
    if (fn)
        fn();
    return true;
}

void Pending::clear() {
    while (!queue_.empty()) {
        auto dropped = std::move(queue_);
        queue_.clear();
    }
}

int Pending::runAll(int limit) {
    int n = 0;
    while (n < limit && runOne())
        ++n;
    return n;
}

} // namespace platform::testing
