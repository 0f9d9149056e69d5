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

bool DesktopHttp::isComplete(QNetworkReply* reply, const QByteArray& body) {
    if (reply->error() != QNetworkReply::NoError)
        return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() < 200 || status.toInt() > 299)
        return false;
    // A body cut short: the connection closed before the announced length had arrived. Only a
    // body sent as it stands can be counted; a compressed one is checked by its decoder.
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if ((encoding.isEmpty() || encoding == "identity") && length.isValid()
        && length.toLongLong() != body.size())
        return false;
    return true;
}

void DesktopHttp::get(const QString& address, std::function<void(QByteArray)> done) {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!done || !url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
        return;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager_.get(request);
    ++inFlight_;
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, done = std::move(done)] {
        --inFlight_;
        reply->deleteLater();
        const QByteArray body = reply->readAll();
        if (isComplete(reply, body))
            done(body);
    });
}

void DesktopHttp::getBytes(const QString& url, std::function<void(QByteArray)> done) {
    get(url, std::move(done));
}

void DesktopHttp::getText(const QString& url, std::function<void(QString)> done) {
    if (!done)
        return;
    get(url, [done = std::move(done)](const QByteArray& body) { done(decodeText(body)); });
}

} // namespace platform
