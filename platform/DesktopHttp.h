#pragma once
// HTTP over the network, completed on the app's thread. Only http and https addresses are
// fetched; anything else (a file, a data or resource address) gives no completion, so an
// address read from a downloaded document cannot reach the local disk.
//
// The network stack (Qt Network and the libraries it brings: Kerberos, libproxy, ...) is linked
// only by the module dugby-http (modules/NetworkHttp.cpp), opened on a thread of its own from
// the app's launch (openAhead) so that the start does not map and relocate it. Requests made
// before the module is there wait in order and go out as soon as it is; where it cannot be
// loaded, every request fails. The module runs the network stack's own work (each reply's set-up
// and teardown) on a thread of its own: the app's thread posts the request and takes the body.

#include "platform/Http.h"

#include <QObject>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>

namespace platform {

class DesktopHttp : public Http {
public:
    DesktopHttp(); // opens the module ahead, if that has not begun
    ~DesktopHttp() override;

    void getText(const QString& url, std::function<void(QString)> done, Kind kind = Kind::Feed) override;
    void getBytes(const QString& url, std::function<void(QByteArray)> done, Kind kind = Kind::Feed) override;
    // A valid http or https address with a host.
    bool canGet(const QString& url) const override;

    // Requests started and not yet finished, completed or not (those waiting for the module too).
    int inFlight() const { return inFlight_; }

    // Begins opening the module on a thread of its own; the app does so as soon as it starts.
    static void openAhead();

    // The module's side: GETs on the app's thread, each ending in one call of `ended` on it,
    // never inside get(), saying whether the body is the whole document, no longer than `limit`.
    class Engine {
    public:
        virtual ~Engine() = default;
        virtual void get(const QString& url, qint64 limit, std::function<void(bool whole, const QByteArray& body)> ended) = 0;
    };
    static constexpr const char* kModule = "dugby-http";
    static constexpr const char* kEntry = "dugby_http_engine";
    using Entry = Engine* (*)();

private:
    struct Request {
        QString url;
        qint64 limit;
        std::function<void(QByteArray)> done;
    };
    void get(const QString& url, qint64 limit, std::function<void(QByteArray)> done);
    // Takes the engine from the module once it has been tried, and sends what waited for it.
    bool takeEngine();
    void send(Request request);

    std::unique_ptr<Engine> engine_;
    bool engineTaken_ = false;
    std::deque<Request> waiting_;
    QObject notices_; // receives the module's "tried" notice on the app's thread
    bool noticeAsked_ = false;
    int inFlight_ = 0;
};

} // namespace platform
