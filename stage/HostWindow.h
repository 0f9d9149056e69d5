#pragma once
// The desktop window that stands for the phone's screen. It shows the stage top-aligned and
// scaled to show all of it, in the page's 640-unit column (what lies below the stage rectangle is
// drawn too; the sides of a window wider than the page show no part), turns mouse and
// touch input into pointer input in stage units, tells the stage its size on every resize, and
// drives the runtime's clock with real time. An overlay (the adverts' stand-in) is drawn over
// the stage and offered each press first; native views (web views) are placed over the window
// in stage rectangles mapped by stageRectToWindow.

#include <QElapsedTimer>
#include <QTransform>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace stage {

class Renderer;
class Runtime;

class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(Runtime& runtime, QWidget* parent = nullptr);
    ~HostWindow() override;

    // The window size for a phone screen of `screen` pixels: the screen itself, or scaled down
    // (proportions kept) so that it fits the desktop's available area with room for the frame.
    static QSize fittingSize(QSize screen, const QRect& available);

    QTransform stageToWindow() const;
    QRect stageRectToWindow(const QRectF& stageRect) const;

    struct Overlay {
        std::function<void(QPainter&, const QRect& window)> paint;
        // A press in window pixels; true when the overlay took it.
        std::function<bool(QPointF, const QRect& window)> tap;
        // Changes whenever what the overlay draws changes, so the window knows to repaint.
        std::function<quint64()> revision;
    };
    void setOverlay(Overlay o) { overlay_ = std::move(o); update(); }

signals:
    // The window's size, and so the stage's place in it, changed.
    void stageGeometryChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool event(QEvent*) override;

private:
    void beat();
    QPointF toStage(QPointF windowPoint) const;
    void press(QPointF windowPoint);
    void move(QPointF windowPoint);
    void release(QPointF windowPoint);

    Runtime& runtime_;
    std::unique_ptr<Renderer> renderer_;
    QTimer timer_;
    QElapsedTimer real_;
    double clockedMs_ = 0;  // real time the clock has been advanced by
    quint64 painted_ = ~0ull;
    quint64 overlayPainted_ = 0;
    Overlay overlay_;
    bool overlayHeld_ = false; // the overlay took the press that is down
    bool touching_ = false;    // a touch sequence is under way: mouse events are its echo
};

} // namespace stage
