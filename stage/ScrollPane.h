#pragma once
// A scroll pane: one content object (its source) seen through a window of the pane's size at the
// pane's (0, 0). With scroll drag on, the content follows a finger dragged anywhere on the
// window (the touch-scroll container's drag, glide and spring-back); a press that does not
// travel stays the content's own, so a tap on a part inside clicks it. The content moves along
// the axes on which it is larger than the window.
//
// Scroll bars are thin indicators over the window's right and bottom edges, showing which part of
// the content is in view: policy Auto shows one while the content is larger than the window
// along its axis, On always, Off never.
//
// Instance names of what it makes: "scroller" (the touch-scroll container holding the content),
// "bars" holding "horizontalScrollBar" and "verticalScrollBar".
//
// Both this and the drop-down list are classes of the symbol library ("ScrollPane",
// "DropDownList"), so the art can place them; a symbol of either name gives its designed parts.

#include "stage/Clip.h"

namespace stage {

class Shape;
class TouchScroll;

class ScrollPane : public Clip {
public:
    enum class ScrollPolicy { Auto, On, Off };
    static constexpr double kBarThickness = 6;

    ScrollPane();
    ~ScrollPane() override;

    void setSize(double w, double h);
    double paneWidth() const { return w_; }
    double paneHeight() const { return h_; }

    // The content; giving another replaces it. A new content starts at its top left.
    void setSource(const DisplayObjectPtr& content);
    const DisplayObjectPtr& source() const { return source_; }

    void setScrollDrag(bool on);
    bool scrollDrag() const { return drag_; }
    void setVerticalScrollPolicy(ScrollPolicy p);
    void setHorizontalScrollPolicy(ScrollPolicy p);
    ScrollPolicy verticalScrollPolicy() const { return policy_[1]; }
    ScrollPolicy horizontalScrollPolicy() const { return policy_[0]; }

    // How far the content is scrolled, in units (0 at the top or left).
    double verticalScrollPosition() const;
    double horizontalScrollPosition() const;
    void setVerticalScrollPosition(double units);
    // How far it can be scrolled along each axis, in units.
    double maxVerticalScrollPosition() const;
    double maxHorizontalScrollPosition() const;

    bool barShown(int axis) const; // 0 horizontal, 1 vertical
    TouchScroll& scroller() const { return *scroller_; }

    // Brings the bars and the drag axes up to date with the content's size and place (done on
    // every frame tick while the pane is on the stage).
    void update();

private:
    void drawBar(int axis);

    double w_ = 100, h_ = 100;
    bool drag_ = false;
    ScrollPolicy policy_[2] = {ScrollPolicy::Auto, ScrollPolicy::Auto};
    DisplayObjectPtr source_;
    std::shared_ptr<TouchScroll> scroller_;
    std::shared_ptr<Shape> bars_[2];
    QRectF drawnBar_[2];
};

} // namespace stage
