#include "platform/LifeCycle.h"

#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace platform {

LifeCycle::ListenerId LifeCycle::addActivateListener(std::function<void()> handler) {
    const ListenerId id = nextId_++;
    listeners_.emplace(id, std::move(handler));
    return id;
}

void LifeCycle::removeActivateListener(ListenerId id) { listeners_.erase(id); }

void LifeCycle::notifyActivated() {
    // A listener may add or remove listeners; run the ones present when the notice came.
    const auto current = listeners_;
    for (const auto& [id, handler] : current)
        if (listeners_.count(id) && handler)
            handler();
}

DesktopLifeCycle::DesktopLifeCycle() {
    // Off-screen there is no user to leave the app and come back: a scripted run's `activate`
    // step is the only activation. (The platform would otherwise report one whenever a window
    // made there, such as a web view's, is shown.)
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connection_ = QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                                       [this](Qt::ApplicationState state) {
                                           if (state != Qt::ApplicationActive)
                                               return;
                                           if (stage::Runtime::exists())
                                               stage::Runtime::current().stage().activate();
                                           notifyActivated();
                                       });
    }
}

DesktopLifeCycle::~DesktopLifeCycle() { QObject::disconnect(connection_); }

void DesktopLifeCycle::exit(int code) {
    recordExit(code);
    if (stage::Runtime::exists()) {
        stage::Runtime::current().stage().requestExit(code);
        return;
    }
    // Queued, so that the handler that asked finishes and an exit asked before the event loop
    // runs still ends it.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

} // namespace platform
