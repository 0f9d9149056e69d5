#pragma once
// The start-page file defaultView.xml in the storage folder: the remembered start page and the
// page list's marker position. Written whole by a blocking write; read by the root timeline and
// the page list through files::readDocument.

#include <QByteArray>

#include <memory>
#include <optional>

namespace platform {
class Storage;
}

namespace shell {

class TeamData;

class StartPage {
public:
    // Through the installed services.
    StartPage();
    explicit StartPage(std::shared_ptr<platform::Storage> storage);

    // The first-run copy: when the storage folder holds no start-page file, the app folder's is
    // copied there before this returns. A stored copy is never replaced.
    void copyOnFirstRun();

    // Replaces the whole start-page file with the page's line before it returns. False when the
    // file could not be written (the previous file then stays) or the code is no page code.
    bool write(int pageCode);

    // The one line written for a page code: no declaration, no line end, UTF-8.
    static QByteArray text(int pageCode);

    // The page code of a parsed start-page file (teamID/type's XPOSITION; missing is 0), or none
    // when it is no page code (0 to 7).
    static std::optional<int> pageCode(const TeamData& startPage);

private:
    std::shared_ptr<platform::Storage> storage_;
};

} // namespace shell
