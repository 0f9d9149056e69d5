#pragma once
// Downloads that are stored whole: the team data refresh and the positions download. Each start
// is its own chain; none waits for or cancels another. A download is stored byte for byte by a
// non-blocking whole-file replace, and the storage writes in the order asked, so when several
// are in flight the one that completes last is the copy that stays. A failed download (no
// connection, an error status, a body cut short or over its size limit) gives no completion and
// stores nothing, and so does an answer whose body is no well-formed XML document (an HTML error
// page, an empty body): the previous copy stays.

#include <QString>

#include <memory>

namespace platform {
class Storage;
class Http;
} // namespace platform

namespace shell {

// The root timeline keeps one and calls refresh() from every place that starts a refresh (start-up,
// entering each of the page frames 2 to 7, each activation) and downloadPositions() at start-up.
class TeamDataRefresh {
public:
    // Through the installed services and the content server of the settings.
    TeamDataRefresh();
    TeamDataRefresh(std::shared_ptr<platform::Storage> storage, std::shared_ptr<platform::Http> http,
                    QString contentServer);

    // The team data refresh: reads settings.xml from the app folder, downloads the address of
    // its team link (Info/team's `link`) as raw bytes and stores them as data/currentMLB.xml.
    // Returns at once; the store happens in the download's completion. Every refresh reads
    // settings.xml afresh, so the address in use is always the shipped one.
    void refresh();

    // The positions download: the content server's /coords.xml, stored as data/coords.xml.
    void downloadPositions();

private:
    std::shared_ptr<platform::Storage> storage_;
    std::shared_ptr<platform::Http> http_;
    QString contentServer_;
};

} // namespace shell
