#include "platform/Links.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {
QUrl toUrl(const QString& address) { return QUrl(address.trimmed(), QUrl::TolerantMode); }
} // namespace

bool Links::isOpenable(const QString& address) {
    // Links come from downloaded documents, and the system opens whatever handles a scheme
    // (scripts, shares, shells, editors): only the schemes of the app's own links are handed over.
    static const QStringList kSchemes = {"http", "https", "mailto", "market", "geo"};
    const QUrl url = toUrl(address);
    return url.isValid() && kSchemes.contains(url.scheme(), Qt::CaseInsensitive) && !url.isLocalFile();
}

void Links::open(const QString& address) {
    if (!isOpenable(address))
        return;
    opened_.append(address);
    openWithSystem(toUrl(address));
}

void DesktopLinks::openWithSystem(const QUrl& url) { QDesktopServices::openUrl(url); }

} // namespace platform
