#include "platform/Later.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <deque>
#include <mutex>

namespace platform {

namespace {

// The completions wait in a queue of our own, and Qt's posted events only say "run the next
// one": Qt destroys the events that never ran while it holds its event lock (when the
// application ends), and a completion holding the last reference to a QObject (an HTTP service)
// would then deadlock the teardown. What never ran is dropped here, before that, when the
// application object starts to go.
class LaterQueue : public QObject {
public:
    void post(std::function<void()> fn) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(fn));
        }
        QMetaObject::invokeMethod(this, [this] { runOne(); }, Qt::QueuedConnection);
    }

    bool pending() {
        std::lock_guard lock(mutex_);
        return !queue_.empty();
    }

private:
    void runOne() {
        std::function<void()> fn;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty())
                return;
            fn = std::move(queue_.front());
            queue_.pop_front();
        }
        fn();
    }

    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

std::mutex queueMutex;
LaterQueue* queue = nullptr;           // for the application object below
QCoreApplication* queueApp = nullptr;
QCoreApplication* goneApp = nullptr;   // the application object that has begun to go

// With queueMutex held, so that the queue cannot go while a completion is being posted to it.
LaterQueue* queueFor(QCoreApplication* app) {
    if (app == goneApp)
        return nullptr;
    if (queue && queueApp == app)
        return queue;
    auto* q = new LaterQueue;
    q->moveToThread(app->thread());
    QObject::connect(app, &QObject::destroyed, [app] {
        LaterQueue* dropped = nullptr;
        {
            std::lock_guard lock(queueMutex);
            goneApp = app;
            if (queueApp == app)
                std::swap(dropped, queue);
        }
        delete dropped; // the completions that never ran go here, outside any lock
    });
    queue = q;
    queueApp = app;
    return q;
}

} // namespace

void runLater(std::weak_ptr<void> owner, std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    std::lock_guard lock(queueMutex);
    LaterQueue* q = queueFor(app);
    if (!q)
        return;
    q->post([owner = std::move(owner), fn = std::move(fn)] {
        if (owner.lock())
            fn();
    });
}

bool laterPending() {
    std::lock_guard lock(queueMutex);
    return queue && queueApp == QCoreApplication::instance() && queue->pending();
}

} // namespace platform
