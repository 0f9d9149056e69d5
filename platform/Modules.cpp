#include "platform/Modules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibrary>
#include <QMetaObject>
#include <QObject>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Module {
    enum class State { NotTried, Loading, Tried };
    State state = State::NotTried;
    std::unique_ptr<QLibrary> library; // null for a module that could not be loaded
    std::vector<std::pair<QObject*, std::function<void()>>> waiters;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    std::map<std::string, Module> modules; // never unloaded
    std::vector<std::thread> loaders;
    // A load still under way at the end is waited for, before the modules' records go.
    ~Registry() {
        for (auto& t : loaders)
            t.join();
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

// The files to try, in order. Made on the asking thread: the libraries are QObjects of that
// thread, and the program's folder is read there.
std::vector<std::unique_ptr<QLibrary>> candidates(const char* name) {
    const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(name));
    QStringList dirs{QStringLiteral(DUGBY_MODULE_DIR)};
    if (QCoreApplication::instance())
        dirs << QCoreApplication::applicationDirPath();
    std::vector<std::unique_ptr<QLibrary>> tried;
    for (const QString& dir : dirs)
        tried.push_back(std::make_unique<QLibrary>(QDir(dir).filePath(file)));
    return tried;
}

// Loads the first candidate that loads; any thread, without the registry's lock.
std::unique_ptr<QLibrary> loadFirst(const std::string& name, std::vector<std::unique_ptr<QLibrary>> tried) {
    QString errors;
    for (auto& library : tried) {
        if (library->load())
            return std::move(library);
        errors += QStringLiteral("\n  ") + library->errorString();
    }
    qWarning().noquote() << "module" << name.c_str() << "not loaded:" << errors;
    return nullptr;
}

// Records the load's outcome and tells everyone waiting for it.
void finish(const std::string& name, std::unique_ptr<QLibrary> library) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Module& m = r.modules[name];
    m.library = std::move(library);
    m.state = Module::State::Tried;
    // Posted under the lock, so that a context that withdraws cannot go meanwhile.
    for (auto& [context, fn] : m.waiters)
        QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
    m.waiters.clear();
    r.ended.notify_all();
}

} // namespace

QFunctionPointer moduleFunction(const char* name, const char* symbol) {
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    Module& m = r.modules[name];
    if (m.state == Module::State::NotTried) {
        m.state = Module::State::Loading;
        lock.unlock();
        finish(name, loadFirst(name, candidates(name)));
        lock.lock();
    }
    r.ended.wait(lock, [&m] { return m.state == Module::State::Tried; });
    return m.library ? m.library->resolve(symbol) : nullptr;
}

void openModuleAhead(const char* name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Module& m = r.modules[name];
    if (m.state != Module::State::NotTried)
        return;
    m.state = Module::State::Loading;
    r.loaders.emplace_back([name = std::string(name), tried = candidates(name)]() mutable {
        finish(name, loadFirst(name, std::move(tried)));
    });
}

bool moduleTried(const char* name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.modules.find(name);
    return it != r.modules.end() && it->second.state == Module::State::Tried;
}

void whenModuleTried(const char* name, QObject* context, std::function<void()> fn) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    Module& m = r.modules[name];
    if (m.state == Module::State::Tried)
        QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
    else
        m.waiters.emplace_back(context, std::move(fn));
}

void forgetModuleWaiter(QObject* context) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto& [name, m] : r.modules)
        std::erase_if(m.waiters, [context](const auto& w) { return w.first == context; });
}

} // namespace platform
