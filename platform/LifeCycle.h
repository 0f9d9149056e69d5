#pragma once
// The application's life cycle: a notice each time the application becomes active, and exit
// with a code.

#include <QObject>

#include <functional>
#include <map>
#include <optional>

namespace platform {

class LifeCycle {
public:
    using ListenerId = int;
    virtual ~LifeCycle() = default;

    // Runs handler each time the application becomes active.
    ListenerId addActivateListener(std::function<void()> handler);
    void removeActivateListener(ListenerId id);

    // Ends the application with the code; the code is kept.
    virtual void exit(int code) = 0;
    std::optional<int> exitCode() const { return exitCode_; }

    // Tells the listeners that the application became active (a scripted run's `activate` comes
    // in here as the system's notice does).
    void notifyActivated();

protected:
    void recordExit(int code) { exitCode_ = code; }

private:
    std::map<ListenerId, std::function<void()>> listeners_;
    ListenerId nextId_ = 1;
    std::optional<int> exitCode_;
};

// The real one. The application's state comes from QGuiApplication; each change to active
// tells the listeners and, when a stage runtime exists, the stage (its Activate notice). On the
// off-screen platform no state change counts: activation comes from notifyActivated() alone.
// Exit goes through the stage where one exists (its host ends the process), otherwise it
// quits the event loop with the code.
class DesktopLifeCycle : public LifeCycle {
public:
    DesktopLifeCycle();
    ~DesktopLifeCycle() override;
    void exit(int code) override;

private:
    QMetaObject::Connection connection_;
};

} // namespace platform
