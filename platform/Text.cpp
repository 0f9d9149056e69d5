#include "platform/Text.h"

#include <QStringDecoder>

namespace platform {

QString decodeText(const QByteArray& bytes) {
    const auto bom = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(bom.value_or(QStringConverter::Utf8)); // the default flags drop a leading mark
    return decoder.decode(bytes);
}

} // namespace platform
