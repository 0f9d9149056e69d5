#pragma once
// HTTP GET with one completion. A failure (no connection, refused or unknown host, an error
// status, a body cut short) gives no completion. Redirects are followed within http and https.

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

class Http {
public:
    virtual ~Http() = default;
    virtual void getText(const QString& url, std::function<void(QString)> done) = 0;   // UTF-8
    virtual void getBytes(const QString& url, std::function<void(QByteArray)> done) = 0;
};

} // namespace platform
