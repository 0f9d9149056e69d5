#pragma once
// `weatherContent`: the weather pop-up's content, a strip `weatherSlide` holding the home
// ballpark's panel (in view at the strip's designed x) and the spring-training panel (in view at
// x -640), moved by its two buttons and by horizontal swipes anywhere on the screen.
//
// Its set-up switches the whole app to gesture mode for good. It hears swipes on the stage while
// it is on the display, so a swipe on the schedule page moves the strip also while the pop-up
// rests closed; once taken off the display it no longer hears them.

#include "stage/Clip.h"

#include <memory>

namespace stage {
class Stage;
}

namespace weather {

class weatherContent : public stage::Clip {
public:
    static constexpr double kSlideSeconds = 0.5;

    weatherContent();
    ~weatherContent() override;

    // Press on `gotoCBR`: the spring-training panel, "easeIn".
    void showOptions();
    // Press on `gotoHome`: the home panel, "easeOut".
    void hideOptions();
    // A swipe on the stage: right (+1) the home panel, left (-1) the spring-training panel.
    void swipeWeather(int horizontalDirection);

    double invisible_FixtFav = 0; // the strip's designed x: the home panel in view
    double visible_FixtFav = -640; // the spring-training panel in view

protected:
    void setUp() override;

private:
    void slideTo(double x, bool easeIn);
    void listenForSwipes();
    void stopListening();

    std::shared_ptr<stage::DisplayObject> weatherSlide_;
    bool setUpDone_ = false;
    std::weak_ptr<stage::DisplayObject> swipeStage_; // the stage it hears swipes on
    stage::Stage* swipeStageRaw_ = nullptr;
};

} // namespace weather
