#pragma once
// HTTP GET with one completion. A failure (no connection, refused or unknown host, an error
// status, a body cut short, a body longer than its kind's size limit) gives no completion.
// Redirects are followed within http and https.

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

class Http {
public:
    // What a download is, for its size limit: reading stops past the limit and the download
    // fails. The limits (sizeLimit) leave room many times over for the club's real documents and
    // are stated in the README.
    enum class Kind { TeamData, Positions, Configuration, Feed, Picture };
    static qint64 sizeLimit(Kind kind);

    virtual ~Http() = default;
    virtual void getText(const QString& url, std::function<void(QString)> done,   // UTF-8
                         Kind kind = Kind::Feed) = 0;
    virtual void getBytes(const QString& url, std::function<void(QByteArray)> done,
                          Kind kind = Kind::Feed) = 0;
    // Whether a GET of the address can be started at all; one that cannot gives no completion.
    virtual bool canGet(const QString& url) const { return !url.isEmpty(); }
};

} // namespace platform
