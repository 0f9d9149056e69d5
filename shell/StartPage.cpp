/*
 * Keeps the remembered start page as a number from 0 to 7 in a one-line XML file. Writing and
 * reading back hold to the same range, so a code that write accepts is one that pageCode returns.
 */
#include "shell/StartPage.h"

#include "platform/Services.h"
#include "platform/Storage.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"

namespace shell {

namespace {
constexpr int kLastPageCode = 7;
}

StartPage::StartPage() : StartPage(platform::Services::current().storage) {}

StartPage::StartPage(std::shared_ptr<platform::Storage> storage) : storage_(std::move(storage)) {}

void StartPage::copyOnFirstRun() {
    if (!storage_ || storage_->exists(platform::Folder::Storage, files::kStartPage))
        return;
    storage_->copy(platform::Folder::App, files::kShippedStartPage, platform::Folder::Storage,
                   files::kStartPage);
}

bool StartPage::write(int pageCode) {
    // Checked before the write, so a code such as 8 leaves the stored file untouched.
    if (!storage_ || pageCode < 0 || pageCode > kLastPageCode)
        return false;
    return storage_->writeBlocking(files::kStartPage, text(pageCode));
}

QByteArray StartPage::text(int pageCode) {
    // Every writer stores the marker at (303, 30), whatever the page.
    return QByteArrayLiteral("<favorite><teamID><type XPOSITION =\"") + QByteArray::number(pageCode)
           + QByteArrayLiteral("\"></type><button XPOSITION =\"303\" YPOSITION =\"30\"></button>"
                               "</teamID></favorite>");
}

std::optional<int> StartPage::pageCode(const TeamData& startPage) {
    // A missing attribute reads as an empty text, which toNumber takes as 0, so the result is page
    // code 0; "2.5" or "abc" gives none.
    const auto code = toCode(startPage.number(u"teamID/type", u"XPOSITION"));
    if (!code || *code < 0 || *code > kLastPageCode)
        return std::nullopt;
    return code;
}

} // namespace shell
