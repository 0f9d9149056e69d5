#pragma once
// PNG files of opaque pictures, made quickly: the photo library stores every stamped save as one,
// and Qt's own PNG writer takes several frames' time for a photo. The picture's rows are filtered
// once ("up", which suits photos) and compressed at zlib's fastest level in horizontal bands on
// several threads; the bands' streams are joined into the one zlib stream a PNG holds.
//
// The file is 8-bit RGB (colour type 2): opacity is dropped, pixels are taken as drawn.

#include <QByteArray>
#include <QImage>

namespace platform {

// An empty array for a null picture. `bands` is the number of bands compressed at once (at least
// one; more than the rows is the rows).
QByteArray encodePng(const QImage& picture, int bands = 4);

} // namespace platform
