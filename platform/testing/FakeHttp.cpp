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
    if (n < 0 || n >= int(requests_.size()) || requests_[n].answered)
        return false;
    requests_[n].answered = true;
    auto done = std::move(completions_[n]);
    completions_[n] = nullptr;
    if (done)
        pending_->post(life_, [done = std::move(done), body] { done(body); });
    return true;
}

void FakeHttp::get(const QString& url, bool asText, std::function<void(QByteArray)> done) {
    requests_.push_back({url, asText});
    completions_.push_back(std::move(done));
    if (autoRespond_ && answers_.contains(url))
        respond(int(requests_.size()) - 1, answers_.value(url));
}

void FakeHttp::getText(const QString& url, std::function<void(QString)> done) {
    get(url, true, [done = std::move(done)](const QByteArray& body) {
        if (done)
            done(decodeText(body));
    });
}

void FakeHttp::getBytes(const QString& url, std::function<void(QByteArray)> done) {
    get(url, false, std::move(done));
}

} // namespace platform::testing
