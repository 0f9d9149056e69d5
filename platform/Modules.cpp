#include "platform/Modules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibrary>

#include <map>
#include <memory>
#include <string>

namespace platform {

QFunctionPointer moduleFunction(const char* name, const char* symbol) {
    // Null for a module that could not be loaded: it is not tried again.
    static std::map<std::string, std::unique_ptr<QLibrary>> loaded; // never unloaded
    if (const auto it = loaded.find(name); it != loaded.end())
        return it->second ? it->second->resolve(symbol) : nullptr;
    const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(name));
    QString errors;
    std::unique_ptr<QLibrary> library;
    for (const QString& dir : {QStringLiteral(DUGBY_MODULE_DIR), QCoreApplication::applicationDirPath()}) {
        library = std::make_unique<QLibrary>(QDir(dir).filePath(file));
        if (library->load())
            break;
        errors += QStringLiteral("\n  ") + library->errorString();
        library.reset();
    }
    if (!library)
        qWarning().noquote() << "module" << name << "not loaded:" << errors;
    auto& kept = loaded[name] = std::move(library);
    return kept ? kept->resolve(symbol) : nullptr;
}

} // namespace platform
