#pragma once
// Reads the layout files of an art folder into symbol definitions. The format is described in
// art/README.md. Everything a layout file names is checked while it is read (elements,
// attributes and their values, picture and bitmap files), so a broken file stops the app at
// start-up with its file and line instead of drawing something wrong later.

#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

class QSvgRenderer;

namespace stage {

// One designed part of a symbol (or of an inline clip, or of a button look).
struct PartDef {
    enum class Kind { Instance, Clip, Text, Rect, RoundRect, Circle, Line, Polygon, Picture, Bitmap, Button };
    Kind kind = Kind::Clip;
    QString file; // where it was declared, for messages
    int line = 0;

    // Common to every part.
    QString name;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    std::optional<bool> mouse;         // mouseEnabled; unset keeps the object's default
    std::optional<bool> mouseChildren; // clips and instances
    int from = 1, to = 0;              // frame span; 0: the timeline's last frame

    // Instance: the symbol placed.
    QString symbol;

    // Inline clip: its own timeline.
    int frames = 1;
    bool stopped = false;
    std::vector<std::pair<int, QString>> labels;
    std::vector<PartDef> children;

    // Text field.
    TextFormat format;
    double w = 0, h = 0; // also the box of rects, round rects and pictures
    bool wordWrap = false, multiline = false, autoSize = false, html = false, wheel = false;
    QString text;

    // Shapes.
    std::optional<QColor> fill; // alpha carried in the colour
    std::optional<QColor> lineColor;
    double lineWidth = 1;
    double radius = 0;          // round rect corners, circle
    QVector<QPointF> points;    // line, polygon

    // Picture and bitmap.
    QString source; // the file, relative to the art folder
    std::shared_ptr<QSvgRenderer> svg;
    QString unread; // a picture of compiled art not read yet: its file, read when first drawn
    QImage image;
    bool smoothing = false;

    // Button looks (each a list of parts; more than one part makes a container).
    std::vector<PartDef> up, down, hit;
};

struct SymbolDef {
    QString className;
    QString file;
    int line = 0;
    int frames = 1;
    bool stopped = false;
    QString role; // what else the symbol may serve as ("day": a day symbol a team file may name)
    std::vector<std::pair<int, QString>> labels;
    std::vector<PartDef> parts;
};

using SymbolDefs = std::vector<std::shared_ptr<SymbolDef>>;

class ArtLoader {
public:
    // Pictures are shared among all files read with the same cache, keyed by file path.
    using PictureCache = QHash<QString, std::shared_ptr<QSvgRenderer>>;

    // folder: a directory or a ":/..." resource path; picture and bitmap paths are relative to it.
    ArtLoader(QString folder, PictureCache& pictures);

    // Every layout file (*.xml) of the folder and its subfolders, in path order.
    SymbolDefs loadFolder();
    // One layout file (path relative to the folder, or absolute).
    SymbolDefs loadFile(const QString& path);

    // Checks that every instance names a known symbol and that no symbol contains itself.
    // `known` tells whether a name is a symbol loaded so far (these or earlier ones). Earlier
    // symbols were checked when they were loaded and cannot name the added ones, so a loop can
    // only run through added symbols.
    static void checkReferences(const SymbolDefs& added, const std::function<bool(const QString&)>& known);

private:
    SymbolDefs read(const QString& fullPath);

    QString folder_;
    PictureCache& pictures_;
};

} // namespace stage
