/*
 * Queues GET requests until the network module has been tried, then passes them to its engine.
 * get() counts a request and either sends it or parks it; takeEngine() empties the queue, and
 * send() sees to it that each request is uncounted as it ends. A failed request is uncounted
 * without calling done, so callers hear only of whole documents.
 */
#include "platform/DesktopHttp.h"
#include "platform/Modules.h"
#include "platform/Text.h"

#include <QUrl>

namespace platform {

DesktopHttp::DesktopHttp() { openAhead(); }

DesktopHttp::~DesktopHttp() {
    // This comes first because the pending notice would call takeEngine() on this object.
    forgetModuleWaiter(&notices_);
    engine_.reset(); // its unfinished replies go with it, completing nothing
}

void DesktopHttp::openAhead() { openModuleAhead(kModule); }

bool DesktopHttp::canGet(const QString& address) const {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

bool DesktopHttp::takeEngine() {
    if (engineTaken_)
        return true;
    if (!moduleTried(kModule))
        return false;
    // Set even when no engine comes of it: from here on a null engine_ means that requests fail,
    // not that they wait.
    engineTaken_ = true;
    if (const auto entry = reinterpret_cast<Entry>(moduleFunction(kModule, kEntry)))
        engine_.reset(entry());
    // What waited for the module goes out first, in the order it was asked for.
    std::deque<Request> waited;
    waited.swap(waiting_);
    for (Request& request : waited)
        send(std::move(request));
    return true;
}

void DesktopHttp::send(Request request) {
    if (!engine_) { // no network stack: the request fails
        --inFlight_;
        return;
    }
    engine_->get(request.url, request.limit, [this, done = std::move(request.done)](bool whole, const QByteArray& body) {
        // Uncounted before done runs, so a callback that reads inFlight() no longer sees this
        // request.
        --inFlight_;
        if (whole)
            done(body);
    });
}

void DesktopHttp::get(const QString& address, qint64 limit, std::function<void(QByteArray)> done) {
    if (!done || !canGet(address))
        return;
    ++inFlight_;
    Request request{address, limit, std::move(done)};
    if (takeEngine()) {
        send(std::move(request));
        return;
    }
    waiting_.push_back(std::move(request));
    if (!noticeAsked_) {
        noticeAsked_ = true;
        whenModuleTried(kModule, &notices_, [this] { takeEngine(); });
    }
}

void DesktopHttp::getBytes(const QString& url, std::function<void(QByteArray)> done, Kind kind) {
    get(url, sizeLimit(kind), std::move(done));
}

void DesktopHttp::getText(const QString& url, std::function<void(QString)> done, Kind kind) {
    // Tested here because the wrapping lambda below is never empty and would pass the test in
    // get().
    if (!done)
        return;
    get(url, sizeLimit(kind), [done = std::move(done)](const QByteArray& body) { done(decodeText(body)); });
}

} // namespace platform
