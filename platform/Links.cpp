#include "platform/Links.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
QUrl toUrl(const QString& address) { return QUrl(address.trimmed(), QUrl::TolerantMode); }
} // namespace

bool Links::isOpenable(const QString& address) {
    const QUrl url = toUrl(address);
    return url.isValid() && !url.scheme().isEmpty() && !url.isLocalFile()
           && url.scheme().compare("file", Qt::CaseInsensitive) != 0;
}

void Links::open(const QString& address) {
    if (!isOpenable(address))
        return;
    opened_.append(address);
    openWithSystem(toUrl(address));
}

void DesktopLinks::openWithSystem(const QUrl& url) { QDesktopServices::openUrl(url); }

} // namespace platform
