#pragma once
// The parts of the desktop build that pull in large libraries (the web engine, multimedia, the
// network stack) are built as loadable modules and loaded on their first use or ahead of it, so
// that the app's start links only what its first page needs. Each module gives one entry
// function, declared with the part that uses it.

#include <QFunctionPointer>

#include <functional>

class QObject;

namespace platform {

// The entry function `symbol` of the module `name` (its file name without "lib" and ".so"),
// loaded from the build's module folder or else from beside the program; null when the module
// cannot be loaded. A module stays loaded for the rest of the process. While the module is
// being opened ahead, this waits for that load instead of starting another.
QFunctionPointer moduleFunction(const char* name, const char* symbol);

// Begins loading the module on a thread of its own, so that mapping and relocating its
// libraries takes nothing from the caller's thread. Nothing when it was begun or tried before.
void openModuleAhead(const char* name);

// Whether loading the module has ended, loaded or not; never waits.
bool moduleTried(const char* name);

// Calls `fn` once loading the module has ended, on the thread of `context` through its event
// loop (queued also when it has ended already). The context withdraws with forgetModuleWaiter
// before it goes; until then it must live.
void whenModuleTried(const char* name, QObject* context, std::function<void()> fn);
void forgetModuleWaiter(QObject* context);

} // namespace platform
