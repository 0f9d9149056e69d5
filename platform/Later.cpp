#include "platform/Later.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform {

void runLater(std::weak_ptr<void> owner, std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [owner = std::move(owner), fn = std::move(fn)] {
            if (owner.lock())
                fn();
        },
        Qt::QueuedConnection);
}

} // namespace platform
