#pragma once
// The completions of the test doubles wait here until the test runs them, so a test decides
// when "later" is and sees every completion in the order it was queued.

#include <deque>
#include <functional>
#include <memory>

namespace platform::testing {

class Pending {
public:
    void post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
    // Posts fn to run only if owner still lives by then.
    void post(std::weak_ptr<void> owner, std::function<void()> fn) {
        post([owner = std::move(owner), fn = std::move(fn)] {
            if (owner.lock())
                fn();
        });
    }
    // Runs the oldest completion; false when none waits.
    bool runOne();
    // Runs completions until none waits, those queued meanwhile included; returns how many ran.
    // Stops after `limit` so that a chain that never ends fails a test instead of hanging it.
    int runAll(int limit = 100000);
    int size() const { return int(queue_.size()); }
    // Drops every waiting completion unrun, those queued while they are let go included.
    void clear();

private:
    std::deque<std::function<void()>> queue_;
};

} // namespace platform::testing
