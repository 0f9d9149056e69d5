#pragma once
// HTTP over QNetworkAccessManager on the app's thread. Only http and https addresses are
// fetched; anything else (a file, a data or resource address) gives no completion, so an
// address read from a downloaded document cannot reach the local disk.

#include "platform/Http.h"
#include "platform/Later.h"

#include <QNetworkAccessManager>

class QNetworkReply;

namespace platform {

class DesktopHttp : public Http {
public:
    DesktopHttp();
    ~DesktopHttp() override;

    void getText(const QString& url, std::function<void(QString)> done, Kind kind = Kind::Feed) override;
    void getBytes(const QString& url, std::function<void(QByteArray)> done, Kind kind = Kind::Feed) override;
    // A valid http or https address with a host.
    bool canGet(const QString& url) const override;

    // True when a finished reply carries the whole document: no network error, a 2xx status,
    // no more than `limit` bytes and as many bytes as its Content-Length announced.
    static bool isComplete(QNetworkReply* reply, const QByteArray& body, qint64 limit);

    // Requests started and not yet finished, completed or not.
    int inFlight() const { return inFlight_; }

private:
    void get(const QString& url, qint64 limit, std::function<void(QByteArray)> done);

    QNetworkAccessManager manager_;
    int inFlight_ = 0;
};

} // namespace platform
