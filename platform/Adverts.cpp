/*
 * Simulates an advert service with a few flags. Creating the banner and loading an interstitial
 * only set state, which paint() draws and tap() consults, so both need the same screen rectangle
 * for a tap to land where the banner was drawn.
 */
#include "platform/Adverts.h"

#include <QPainter>

namespace platform {

void Adverts::paint(QPainter&, const QRect&) const {}
bool Adverts::tap(QPointF, const QRect&) { return false; }

void DesktopAdverts::init(const QString& advertUnitId) {
    if (supported_)
        unitId_ = advertUnitId;
}

void DesktopAdverts::createBanner() {
    if (!supported_)
        return;
    created_ = true;
    visible_ = true;
}

void DesktopAdverts::setBannerVisible(bool visible) {
    if (supported_)
        visible_ = visible;
}

void DesktopAdverts::loadInterstitial(const QString&, bool showWhenLoaded) {
    if (!supported_)
        return;
    ++loads_;
    loaded_ = true;
    if (showWhenLoaded)
        showInterstitial();
}

void DesktopAdverts::showInterstitial() {
    // One load pays for one show: the flag is cleared below, so another show needs another load. A
    // call while a card is up returns here and keeps the loaded one for later.
    if (!supported_ || !loaded_ || showing_)
        return;
    loaded_ = false;
    showing_ = true;
    ++shows_;
}

QRect DesktopAdverts::bannerRect(const QRect& screen) {
    const int h = screen.height();
    const int banner = h <= 400 ? 32 : h <= 720 ? 50 : 90;
    // bottom() is the last row inside the rectangle, hence the + 1. A screen 720 high from row 0
    // gets a 50-high banner at 719 + 1 - 50 = 670, covering rows 670 to 719.
    return QRect(screen.left(), screen.bottom() + 1 - banner, screen.width(), banner);
}

void DesktopAdverts::paint(QPainter& p, const QRect& screen) const {
    if (!supported_)
        return;
    p.save();
    if (bannerVisible()) {
        const QRect r = bannerRect(screen);
        p.fillRect(r, QColor(0x30, 0x30, 0x30));
        p.setPen(QColor(0xd0, 0xd0, 0xd0));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("Advertisement"));
    }
    if (showing_) {
        p.fillRect(screen, QColor(0, 0, 0, 170));
        const int w = screen.width() * 4 / 5, h = screen.height() / 2;
        const QRect card(screen.center().x() - w / 2, screen.center().y() - h / 2, w, h);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf4, 0xf4, 0xf4));
        p.drawRoundedRect(card, 12, 12);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawText(card, Qt::AlignCenter, QStringLiteral("Advertisement\n\nTap to close"));
    }
    p.restore();
}

bool DesktopAdverts::tap(QPointF point, const QRect& screen) {
    if (!supported_)
        return false;
    if (showing_) {
        showing_ = false;
        return true;
    }
    return bannerVisible() && bannerRect(screen).contains(point.toPoint());
}

} // namespace platform
