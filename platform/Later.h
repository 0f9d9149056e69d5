#pragma once
// Completions "later, on the app's thread": every asynchronous service hands its result back
// through here, from the app's thread or from a worker, so that a completion never runs inside
// the call that started it. A completion whose owner has gone by then is dropped.

#include <functional>
#include <memory>

namespace platform {

// The token a service holds while it lives; completions carry a weak reference to it.
using LifeToken = std::shared_ptr<int>;
inline LifeToken makeLifeToken() { return std::make_shared<int>(0); }

// Queues fn to run on the app's thread once control returns to its event loop, unless owner
// has expired by then. Safe to call from any thread while the application object exists.
void runLater(std::weak_ptr<void> owner, std::function<void()> fn);

// Whether completions are queued and have not run yet.
bool laterPending();

} // namespace platform
