// The network module: GETs over QNetworkAccessManager, loaded by DesktopHttp (opened ahead from
// the launch), so that the app's start does not link Qt Network and what it brings.
#include "platform/DesktopHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace platform {

namespace {

// True when a finished reply carries the whole document: no network error, a 2xx status, no
// more than `limit` bytes and as many bytes as its Content-Length announced.
bool isComplete(QNetworkReply* reply, const QByteArray& body, qint64 limit) {
    if (reply->error() != QNetworkReply::NoError || body.size() > limit)
        return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() < 200 || status.toInt() > 299)
        return false;
    // A body cut short: the connection closed before the announced length had arrived.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != body.size())
        return false;
    return true;
}

class NetworkEngine : public DesktopHttp::Engine {
public:
    NetworkEngine() {
        // Redirects are followed from http to http or https and from https to https only.
        manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }

    void get(const QString& address, qint64 limit, std::function<void(bool, const QByteArray&)> ended) override {
        QNetworkRequest request{QUrl(address)};
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        // Bodies as they stand: then every body's length is checked against what the server
        // announced, and none can be cut short unseen (this Qt's brotli decoder stops at 4 MiB
        // of output and reports success). A compressed body sent anyway stays compressed and
        // reads as no document.
        request.setRawHeader("Accept-Encoding", "identity");
        QNetworkReply* reply = manager_.get(request);
        // Reading stops as soon as the body is known to be too long: by its announced length, or
        // by what has arrived of a body sent without one. The abort finishes the reply as failed.
        auto tooLong = [reply, limit] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if ((length.isValid() && length.toLongLong() > limit) || reply->bytesAvailable() > limit)
                reply->abort();
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, tooLong);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, tooLong);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, limit, ended = std::move(ended)] {
            reply->deleteLater();
            const QByteArray body = reply->read(limit + 1);
            ended(isComplete(reply, body, limit), body);
        });
    }

private:
    QNetworkAccessManager manager_;
};

} // namespace

} // namespace platform

extern "C" Q_DECL_EXPORT platform::DesktopHttp::Engine* dugby_http_engine() { return new platform::NetworkEngine; }
