#pragma once
// Bytes to text, the one rule for stored files and downloads: UTF-8, unless a byte-order mark
// says UTF-16 or UTF-32; a leading mark is not part of the text.

#include <QByteArray>
#include <QString>

namespace platform {

QString decodeText(const QByteArray& bytes);

} // namespace platform
