#pragma once
// A horizontal strip of equally wide panels, laid side by side from left to right, that a finger
// drags sideways; on release the strip settles on a panel at most one away from the one it
// rested on. One pager per host page: the schedule's month strip and the standings page each keep
// one for as long as they exist, and differ only in their Config.
//
// The pager is not a display object: it listens on the host's parts (the press source, the
// host's frame ticks) and on the stage (the release, the pointer's moves while a drag lasts),
// each under a handler key of its own, and drops those listeners when it goes.

#include "stage/Tween.h"

#include <QRectF>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace stage {
class Container;
class DisplayObject;
class Stage;
struct Event;
} // namespace stage

namespace stage {

class SwipePager {
public:
    struct Config {
        // The part the pager moves: a child of the host.
        std::shared_ptr<stage::DisplayObject> strip;
        // x: the rest position of panel 0; y: where a drag holds the strip; width: the panel width
        // and the step between rest positions. The height plays no part.
        QRectF panelBounds{0, 0, 800, 640};
        int panelCount = 1;
        // The part whose press starts a drag; null: the strip itself.
        std::shared_ptr<stage::DisplayObject> pressSource;
        // Extra work on every frame tick of a drag (none when empty).
        std::function<void()> refreshPerTick;
        // The settling movement of the strip's x after a release.
        double snapSeconds = 0.7;
        stage::Transition snap = stage::Transition::EaseOut;
    };

    SwipePager() = default;
    ~SwipePager();
    SwipePager(const SwipePager&) = delete;
    SwipePager& operator=(const SwipePager&) = delete;

    // Takes the configuration, makes panel 0 current, places the strip at (bounds x, bounds y),
    // moves it beneath every other part of the host and starts listening for presses on the press
    // source. Run once, by the host's own set-up.
    void setUp(stage::Container& host, Config config);

    // The host's placement: a snap in progress ends where it is, the strip takes x (and y, when
    // given) at once, and when x is the rest position of a panel that panel becomes current. Any
    // other x leaves the current panel as it was, and the next release measures from it.
    void place(double x, std::optional<double> y = std::nullopt);

    int currentPanelIndex() const { return _currentPanelIndex; }
    int panelCount() const { return _panelCount; }
    bool dragging() const { return dragging_; }
    // bounds x − i × bounds width.
    double restPosition(int panel) const;

    // The release's threshold for a flick, in units per second (strictly faster moves a panel).
    static constexpr double kFlickSpeed = 300;

    // Handlers, as the listeners call them.
    void _mouseDownHandler(stage::Event& e);   // press on the press source
    void _enterFrameHandler(stage::Event& e);  // frame tick of the host while a drag lasts
    void _mouseUpHandler(stage::Event& e);     // release anywhere on the stage while a drag lasts

private:
    void follow(double pointerX); // the drag: the strip keeps its offset to the finger
    double pointerX() const;      // the pointer's x in the host's space
    double pointerX(const stage::Event& e) const;
    static quint32 clockReading();
    void stopListening();

    std::weak_ptr<stage::Container> host_;
    std::weak_ptr<stage::DisplayObject> strip_;
    std::weak_ptr<stage::DisplayObject> pressSource_;
    std::weak_ptr<stage::Stage> stage_; // where the drag's stage listeners are, while it lasts
    std::function<void()> refreshPerTick_;
    double snapSeconds_ = 0.7;
    stage::Transition snap_ = stage::Transition::EaseOut;

    QRectF _panelBounds{0, 0, 800, 640};
    int _panelCount = 1;
    int _currentPanelIndex = 0;
    // The latest pointer sample and the one before it: x in the host's space, t a millisecond
    // clock reading.
    double _x1 = 0, _x2 = 0;
    quint32 _t1 = 0, _t2 = 0;

    bool dragging_ = false;
    double dragOffset_ = 0; // strip x − pointer x at the press
};

} // namespace stage
