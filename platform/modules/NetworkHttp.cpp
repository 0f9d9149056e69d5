// The network module: GETs over QNetworkAccessManager, loaded by DesktopHttp (opened ahead from
// the launch), so that the app's start does not link Qt Network and what it brings.
//
// The manager and its replies live on a thread of their own. Qt sets up each new reply with a
// dozen or so connections made by signature (about 400,000 instructions a request, most of it
// looking up argument types by name) and tears it down again; a page that asks for a dozen
// pictures at once would pay that in the frame that fills it. The app's thread only posts each
// request and takes its body back; the callers' completions never leave it.
#include "platform/DesktopHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUrl>

#include <memory>
#include <unordered_map>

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

// On the network thread: the manager, made there on the first request.
class Fetcher : public QObject {
public:
    // `ended` runs on this thread when the reply has finished.
    void get(const QString& address, qint64 limit, std::function<void(bool, QByteArray)> ended) {
        if (!manager_) {
            manager_ = std::make_unique<QNetworkAccessManager>();
            // Redirects are followed from http to http or https and from https to https only.
            manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        }
        QNetworkRequest request{QUrl(address)};
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        // Bodies as they stand: then every body's length is checked against what the server
        // announced, and none can be cut short unseen (this Qt's brotli decoder stops at 4 MiB
        // of output and reports success). A compressed body sent anyway stays compressed and
        // reads as no document.
        request.setRawHeader("Accept-Encoding", "identity");
        QNetworkReply* reply = manager_->get(request);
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
            QByteArray body = reply->read(limit + 1);
            const bool whole = isComplete(reply, body, limit);
            ended(whole, std::move(body));
        });
    }

private:
    std::unique_ptr<QNetworkAccessManager> manager_; // its unfinished replies go with it
};

class NetworkEngine : public DesktopHttp::Engine {
public:
    NetworkEngine() {
        thread_.setObjectName(QStringLiteral("dugby-http"));
        fetcher_ = new Fetcher;
        fetcher_->moveToThread(&thread_);
        // Deleted on its own thread as the thread ends, its manager and replies with it.
        QObject::connect(&thread_, &QThread::finished, fetcher_, &QObject::deleteLater);
        thread_.start();
    }
    ~NetworkEngine() override {
        thread_.quit();
        thread_.wait();
        // Completions already posted to home_ go with it; no caller's is run.
    }

    void get(const QString& address, qint64 limit, std::function<void(bool, const QByteArray&)> ended) override {
        const quint64 id = ++lastId_;
        pending_.emplace(id, std::move(ended));
        QObject* const home = &home_;
        NetworkEngine* const self = this;
        Fetcher* const fetcher = fetcher_;
        QMetaObject::invokeMethod(fetcher, [fetcher, address, limit, home, self, id] {
            // (home_ outlives the thread, so it can be posted to until the thread ends)
            fetcher->get(address, limit, [home, self, id](bool whole, QByteArray body) {
                QMetaObject::invokeMethod(home, [self, id, whole, body = std::move(body)] { self->end(id, whole, body); },
                                          Qt::QueuedConnection);
            });
        }, Qt::QueuedConnection);
    }

private:
    void end(quint64 id, bool whole, const QByteArray& body) {
        const auto it = pending_.find(id);
        if (it == pending_.end())
            return;
        const auto ended = std::move(it->second);
        pending_.erase(it); // before the call, which may ask for more
        ended(whole, body);
    }

    QObject home_; // on the app's thread: the completions come to it
    QThread thread_;
    Fetcher* fetcher_ = nullptr;
    quint64 lastId_ = 0;
    std::unordered_map<quint64, std::function<void(bool, const QByteArray&)>> pending_;
};

} // namespace

} // namespace platform

extern "C" Q_DECL_EXPORT platform::DesktopHttp::Engine* dugby_http_engine() { return new platform::NetworkEngine; }
