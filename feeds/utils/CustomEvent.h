#pragma once
// A notice of a document loader: a type name and a payload of any type. It goes to the loader's
// listeners only (it does not travel up the display tree) and cannot be cancelled.

#include <QString>

#include <any>

namespace feeds {

class CustomEvent {
public:
    static inline const QString ONLOADED = QStringLiteral("OnLoaded");

    CustomEvent(QString type, std::any data) : type_(std::move(type)), data(std::move(data)) {}

    const QString& type() const { return type_; }
    static constexpr bool bubbles() { return false; }
    static constexpr bool cancelable() { return false; }

private:
    QString type_;

public:
    std::any data;
};

} // namespace feeds
