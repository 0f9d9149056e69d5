/*
 * Slides a two-panel strip sideways in answer to button presses and stage swipes, all of which end
 * in slideTo. Set-up finds the strip, records its resting x, wires the buttons and starts
 * listening; afterwards, leaving and re-entering the display stops and restarts the swipe
 * listener. That listener lives on the stage, not on this object, so it has to be removed
 * explicitly.
 */
#include "weather/WeatherSlide.h"

#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/Tween.h"

namespace weather {

weatherContent::weatherContent() {
    // If this event comes before set-up has finished it does nothing, as set-up starts the
    // listening itself. Later arrivals restore the listener dropped on removal.
    addListener(stage::EventType::AddedToStage, {this, "listen"}, [this](stage::Event&) {
        if (setUpDone_)
            listenForSwipes();
    });
    addListener(stage::EventType::RemovedFromStage, {this, "unlisten"}, [this](stage::Event&) { stopListening(); });
}

// The stage's listener captures a plain this, so it must be gone before the object is.
weatherContent::~weatherContent() { stopListening(); }

void weatherContent::setUp() {
    weatherSlide_ = childByName(QStringLiteral("weatherSlide"));
    // Read before any tween has moved the strip; a later reading could store a shifted x as the
    // home position.
    if (weatherSlide_)
        invisible_FixtFav = weatherSlide_->x();
    visible_FixtFav = -640;
    if (auto* strip = dynamic_cast<stage::Container*>(weatherSlide_.get())) {
        if (auto b = strip->childByName(QStringLiteral("gotoCBR")))
            b->addListener(stage::EventType::Press, {this, "showOptions"}, [this](stage::Event&) { showOptions(); });
        if (auto b = strip->childByName(QStringLiteral("gotoHome")))
            b->addListener(stage::EventType::Press, {this, "hideOptions"}, [this](stage::Event&) { hideOptions(); });
    }
    setUpDone_ = true;
    if (!stage::Runtime::exists())
        return;
    stage::Runtime::current().stage().setGestureMode(true);
    listenForSwipes();
}

// An unexpired swipeStage_ means the listener is already in place, so calling this twice doesn't
// register it twice.
void weatherContent::listenForSwipes() {
    if (!swipeStage_.expired() || !stage::Runtime::exists())
        return;
    auto s = stage::Runtime::current().stagePtr();
    swipeStage_ = s;
    swipeStageRaw_ = s.get();
    s->addListener(stage::EventType::Swipe, {this, "swipeWeather"},
                   [this](stage::Event& e) { swipeWeather(e.offsetX); });
}

// The weak pointer tells whether the stage still exists, and only then is the raw pointer used.
// The listener's key must match the one given in listenForSwipes. Calling this again after the
// reset has no effect.
void weatherContent::stopListening() {
    if (!swipeStage_.expired())
        swipeStageRaw_->removeListener(stage::EventType::Swipe, {this, "swipeWeather"});
    swipeStage_.reset();
    swipeStageRaw_ = nullptr;
}

void weatherContent::showOptions() { slideTo(visible_FixtFav, true); }
void weatherContent::hideOptions() { slideTo(invisible_FixtFav, false); }

// Values other than 1 and -1 leave the strip where it is.
void weatherContent::swipeWeather(int horizontalDirection) {
    if (horizontalDirection == 1)
        slideTo(invisible_FixtFav, false);
    else if (horizontalDirection == -1)
        slideTo(visible_FixtFav, true);
}

// Targets are absolute, so repeating a swipe in the same direction heads for the same x and can't
// push the strip further.
void weatherContent::slideTo(double x, bool easeIn) {
    if (!weatherSlide_ || !stage::Runtime::exists())
        return;
    const auto tr = easeIn ? stage::Transition::EaseIn : stage::Transition::EaseOut;
    stage::Tweens& tweens = stage::Runtime::current().tweens();
    tweens.to(weatherSlide_, stage::Property::X, x, kSlideSeconds, tr);
    tweens.to(weatherSlide_, stage::Property::ScaleX, 1, kSlideSeconds, tr);
    tweens.to(weatherSlide_, stage::Property::ScaleY, 1, kSlideSeconds, tr);
}

} // namespace weather
