#pragma once
// Creates designed symbols by class name. A symbol's designed parts come from the art (layout
// files and SVG pictures); a code class bound to a symbol is created together with the symbol's
// designed parts, then its own set-up runs (Clip::enterFirstFrame). A name that no symbol and no
// code class bears gives null: the caller decides what follows.

#include "stage/Clip.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace stage {

// A broken art file: what() names the file and line.
class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SymbolDef; // a designed symbol as read from the art

// The runtime's form components are classes of every library: "DropDownList" and "ScrollPane".
class SymbolLibrary {
public:
    using Factory = std::function<std::shared_ptr<Clip>()>;

    SymbolLibrary();
    ~SymbolLibrary();

    // Binds a code class to the symbol of the same name (or declares a code-only class when no
    // symbol bears the name).
    void registerClass(const QString& className, Factory f);
    template <class T> void registerClass(const QString& className) {
        registerClass(className, [] { return std::make_shared<T>(); });
    }

    // Reads every layout file of an art folder (a directory or a ":/..." resource path).
    // Throws ArtError naming the file and line of the first broken file.
    void loadArt(const QString& folder);
    // The art folder the app uses: the installed one, else the one built into the program.
    static QString defaultArtFolder();

    bool has(const QString& className) const;
    // Every designed symbol's class name, in no particular order.
    QStringList symbolNames() const;
    // The role the art gives a designed symbol ("day"), or an empty text.
    QString role(const QString& className) const;
    DisplayObjectPtr create(const QString& className);
    template <class T> std::shared_ptr<T> createAs(const QString& className) {
        return std::dynamic_pointer_cast<T>(create(className));
    }

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace stage
