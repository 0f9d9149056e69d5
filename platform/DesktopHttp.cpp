#include "platform/DesktopHttp.h"
#include "platform/Text.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace platform {

DesktopHttp::DesktopHttp() {
    // Redirects are followed from http to http or https and from https to https only.
    manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

DesktopHttp::~DesktopHttp() = default;

bool DesktopHttp::isComplete(QNetworkReply* reply, const QByteArray& body, qint64 limit) {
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

bool DesktopHttp::canGet(const QString& address) const {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

void DesktopHttp::get(const QString& address, qint64 limit, std::function<void(QByteArray)> done) {
    if (!done || !canGet(address))
        return;
    const QUrl url(address);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // Bodies as they stand: then every body's length is checked against what the server
    // announced, and none can be cut short unseen (this Qt's brotli decoder stops at 4 MiB of
    // output and reports success). A compressed body sent anyway stays compressed and reads as
    // no document.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = manager_.get(request);
    ++inFlight_;
    // Reading stops as soon as the body is known to be too long: by its announced length, or by
    // what has arrived of a body sent without one. The abort finishes the reply as failed.
    auto tooLong = [reply, limit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if ((length.isValid() && length.toLongLong() > limit) || reply->bytesAvailable() > limit)
            reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, tooLong);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, tooLong);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, limit, done = std::move(done)] {
        --inFlight_;
        reply->deleteLater();
        const QByteArray body = reply->read(limit + 1);
        if (isComplete(reply, body, limit))
            done(body);
    });
}

void DesktopHttp::getBytes(const QString& url, std::function<void(QByteArray)> done, Kind kind) {
    get(url, sizeLimit(kind), std::move(done));
}

void DesktopHttp::getText(const QString& url, std::function<void(QString)> done, Kind kind) {
    if (!done)
        return;
    get(url, sizeLimit(kind), [done = std::move(done)](const QByteArray& body) { done(decodeText(body)); });
}

} // namespace platform
