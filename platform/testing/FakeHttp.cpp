/*
 * Plays a server from scripted answers: getText and getBytes both go through get(), which records
 * the request and its completion under the same number and, if an answer is known, hands it to
 * respond(). respond() queues the completion, so callers hear nothing before the test runs the
 * pending queue.
 */
#include "platform/testing/FakeHttp.h"
#include "platform/Text.h"

#include <QStringList>

namespace platform::testing {

FakeHttp::FakeHttp(std::shared_ptr<Pending> pending) : pending_(std::move(pending)) {}

QStringList FakeHttp::requestedUrls() const {
    QStringList out;
    for (const Request& r : requests_)
        out.append(r.url);
    return out;
}

bool FakeHttp::respond(int n, const QByteArray& body) {
    if (n < 0 || n >= int(requests_.size()) || requests_[n].answered || !canGet(requests_[n].url))
        return false;
    requests_[n].answered = true;
    // Taken out of the list, so it can run only once.
    auto done = std::move(completions_[n]);
    completions_[n] = nullptr;
    // A body over the limit still counts as answered and returns true, but its completion is
    // dropped.
    if (done && body.size() <= sizeLimit(requests_[n].kind))
        pending_->post(life_, [done = std::move(done), body] { done(body); });
    return true;
}

void FakeHttp::get(const QString& url, bool asText, Kind kind, std::function<void(QByteArray)> done) {
    requests_.push_back({url, asText, kind});
    completions_.push_back(std::move(done));
    if (autoRespond_ && answers_.contains(url) && canGet(url))
        respond(int(requests_.size()) - 1, answers_.value(url));
}

void FakeHttp::getText(const QString& url, std::function<void(QString)> done, Kind kind) {
    get(url, true, kind, [done = std::move(done)](const QByteArray& body) {
        if (done)
            done(decodeText(body));
    });
}

void FakeHttp::getBytes(const QString& url, std::function<void(QByteArray)> done, Kind kind) {
    get(url, false, kind, std::move(done));
}

} // namespace platform::testing
