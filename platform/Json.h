#pragma once
// JSON reading over QJsonDocument: a text that is not a JSON object or array gives nothing.

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <optional>

namespace platform {

std::optional<QJsonDocument> parseJson(const QByteArray& utf8);
std::optional<QJsonDocument> parseJson(const QString& text);

} // namespace platform
