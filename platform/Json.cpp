/*
 * Turns JSON text into a document through QJsonDocument, converting a QString to UTF-8 first; a
 * parse error yields nullopt, never a partial document.
 */
#include "platform/Json.h"

namespace platform {

std::optional<QJsonDocument> parseJson(const QByteArray& utf8) {
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || doc.isNull())
        return std::nullopt;
    return doc;
}

std::optional<QJsonDocument> parseJson(const QString& text) { return parseJson(text.toUtf8()); }

} // namespace platform
