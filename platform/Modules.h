#pragma once
// The parts of the desktop build that pull in large libraries (the web engine, multimedia) are
// built as loadable modules and loaded on their first use, so that the app's start links only
// what its first page needs. Each module gives one entry function, declared with the part that
// uses it.

#include <QFunctionPointer>

namespace platform {

// The entry function `symbol` of the module `name` (its file name without "lib" and ".so"),
// loaded from the build's module folder or else from beside the program; null when the module
// cannot be loaded. A module stays loaded for the rest of the process.
QFunctionPointer moduleFunction(const char* name, const char* symbol);

} // namespace platform
