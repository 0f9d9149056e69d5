#pragma once
// HTTP with scripted answers. Every GET is recorded. A GET of an address with an answer
// completes when the test runs the pending completions; a GET of any other address fails (no
// completion) unless the test answers it later by its number with respond(). With automatic
// answers off, every request waits for respond(), so a test decides the order of completions.

#include "platform/Http.h"
#include "platform/Later.h"
#include "platform/testing/Pending.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <vector>

namespace platform::testing {

class FakeHttp : public Http {
public:
    struct Request {
        QString url;
        bool asText;
        Kind kind = Kind::Feed;
        bool answered = false;
    };

    explicit FakeHttp(std::shared_ptr<Pending> pending);

    void answer(const QString& url, const QByteArray& body) { answers_[url] = body; }
    void fail(const QString& url) { answers_.remove(url); }
    // An address whose GET cannot even be started: canGet says so, and a GET of it never completes.
    void refuse(const QString& url) { refused_.insert(url); }
    bool canGet(const QString& url) const override { return Http::canGet(url) && !refused_.contains(url); }
    void setAutoRespond(bool on) { autoRespond_ = on; }
    // Completes request n (counted from 0) with body, through the pending completions; false when
    // there is no such request or it was answered already. A body longer than the request's size
    // limit fails it, as a real download would.
    bool respond(int n, const QByteArray& body);

    const std::vector<Request>& requests() const { return requests_; }
    QStringList requestedUrls() const;

    void getText(const QString& url, std::function<void(QString)> done, Kind kind = Kind::Feed) override;
    void getBytes(const QString& url, std::function<void(QByteArray)> done, Kind kind = Kind::Feed) override;

private:
    void get(const QString& url, bool asText, Kind kind, std::function<void(QByteArray)> done);

    std::shared_ptr<Pending> pending_;
    QHash<QString, QByteArray> answers_;
    QSet<QString> refused_;
    bool autoRespond_ = true;
    std::vector<Request> requests_;
    std::vector<std::function<void(QByteArray)>> completions_;
    LifeToken life_ = makeLifeToken();
};

} // namespace platform::testing
