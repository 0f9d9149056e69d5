// The yardstick of the cold-start benchmark: the least a Qt program on this platform does to show
// a page of the app's size. It starts the same Qt platform as the app (a QApplication, off-screen
// when QT_QPA_PLATFORM says so), draws one text in the app's face and one SVG picture of the art
// into a 640 x 1136 image, prints that it has drawn, and exits.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QImage screen(640, 1136, QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        p.setRenderHint(QPainter::Antialiasing);
        QFont face(QStringLiteral("Roboto"));
        face.setPixelSize(40);
        face.setBold(true);
        p.setFont(face);
        p.drawText(QRectF(20, 20, 600, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Dugby Fixt"));
        QSvgRenderer picture(QStringLiteral(DUGBY_BARE_PICTURE));
        picture.render(&p, QRectF(220, 400, 200, 200));
    }
    std::printf("bare: first frame drawn (%d)\n", screen.pixel(320, 500) != 0xffffffff);
    std::fflush(stdout);
    return 0;
}
