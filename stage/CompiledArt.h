#pragma once
// The art in the compact form built into programs: the symbol definitions of a whole art folder,
// read and checked when the program was built (stage/artc), written out so that a start reads
// only an index of names and a symbol's parts are decoded when it is first made.
//
// Reading the layout files costs far more than building from them; a program that carries its
// art checked at build time need not pay that at every start. A folder given at run time is
// still read and checked in full (ArtLoader).

#include "stage/ArtLoader.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace stage {

class CompiledArt {
public:
    // Where the compiled form sits in an art folder built into a program.
    static QString pathIn(const QString& folder);

    // Writes the definitions read from `folder` (file names are kept relative to it).
    static QByteArray write(const SymbolDefs& defs, const QString& folder);

    // Reads the index of a compiled form; the folder is where its pictures and bitmaps are.
    // Throws ArtError when the data is not a compiled form of this program's version.
    CompiledArt(QByteArray data, QString folder);

    struct Entry {
        QString className;
        QString role;
        QString file; // the layout file, in the folder
        int line = 0;
    };
    const std::vector<Entry>& entries() const { return entries_; }

    // The definition of entries()[index]. Its pictures already in the cache are taken from it;
    // the others are left to be read when first drawn (PartDef::unread).
    std::shared_ptr<SymbolDef> decode(size_t index, ArtLoader::PictureCache& pictures) const;

private:
    class Reader;
    QString string(quint32 index) const;
    QString file(quint32 index) const; // a layout file's name, in the folder

    QByteArray data_;
    QString folder_;
    quint32 stringsAt_ = 0, stringCount_ = 0;
    std::vector<Entry> entries_;
    std::vector<quint32> bodies_;
    mutable std::vector<QString> strings_; // made on first use
    mutable std::vector<bool> made_;
    mutable std::vector<QString> files_;
    mutable QHash<QString, QImage> bitmaps_;
};

} // namespace stage
