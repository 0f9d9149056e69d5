#include "schedule/SchedulePage.h"

#include "schedule/ClippingWindow.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/TextField.h"

#include <cmath>

namespace schedule {

namespace {

constexpr double kPanelWidth = 800;
constexpr double kPanelHeight = 640;

} // namespace

mcTEAMmainLAD_7::mcTEAMmainLAD_7() = default;
mcTEAMmainLAD_7::~mcTEAMmainLAD_7() = default;

void mcTEAMmainLAD_7::setUp() {
    _container = childByName(QStringLiteral("_container"));
    bottomNav = child<stage::Clip>(QStringLiteral("bottomNav"));
    cityName = child<stage::TextField>(QStringLiteral("cityName"));
    // Both reads may complete after the page is gone (the root left its frame meanwhile).
    std::weak_ptr<DisplayObject> self = weak_from_this();
    auto page = [self] { return std::static_pointer_cast<mcTEAMmainLAD_7>(self.lock()); };

    shell::files::readDocument(platform::Folder::Storage, shell::files::kPositions,
                               [page](const shell::TeamData& positions) {
                                   if (auto me = page())
                                       me->processCDXML(positions);
                               });

    // The bar's buttons act as soon as the pointer comes over them: a finger sliding along the bar
    // runs through the months on its way.
    if (bottomNav) {
        struct Jump {
            const char* button;
            const char* handler;
            void (mcTEAMmainLAD_7::*run)();
        };
        static constexpr Jump jumps[] = {
            {"mayBTN", "onMayClick", &mcTEAMmainLAD_7::onMayClick},
            {"aprBTN", "onAprClick", &mcTEAMmainLAD_7::onAprClick},
            {"junBTN", "onJunClick", &mcTEAMmainLAD_7::onJunClick},
            {"julBTN", "onJulClick", &mcTEAMmainLAD_7::onJulClick},
            {"augBTN", "onAugClick", &mcTEAMmainLAD_7::onAugClick},
            {"sepBTN", "onSepClick", &mcTEAMmainLAD_7::onSepClick},
        };
        for (const Jump& j : jumps) {
            auto button = bottomNav->childByName(QLatin1String(j.button));
            if (!button)
                continue;
            button->addListener(stage::EventType::Over, {this, j.handler}, [this, run = j.run](stage::Event&) {
                (this->*run)();
            });
            button->setButtonMode(true);
        }
    }

    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData,
                               [page](const shell::TeamData& data) {
                                   if (auto me = page())
                                       me->onXMLFileCity(data);
                               });

    if (!_container || _container->parent() != this)
        return;
    // The window lies directly above the strip, so the title and the month bar stay above both.
    window_ = std::make_shared<ClippingWindow>(kWindowWidth, kWindowHeight, _container);
    window_->setSmoothing(true);
    addChildAt(window_, 0);
    stage::SwipePager::Config config;
    config.strip = _container;
    config.panelBounds = QRectF(0, 0, kPanelWidth, kPanelHeight);
    config.panelCount = kMonths;
    config.pressSource = window_;
    config.refreshPerTick = [w = window_.get()] { w->refresh(); };
    config.snap = stage::Transition::StrongOut;
    pager_.setUp(*this, std::move(config));
}

void mcTEAMmainLAD_7::processCDXML(const shell::TeamData& positions) {
    const auto x = positions.number(u"mlb", u"XPOSITION");
    const auto y = positions.number(u"mlb", u"YPOSITION");
    // Text that is no number (or a number beyond any position) names no place: the strip stays.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y))
        return;
    pager_.place(*x, *y);
}

void mcTEAMmainLAD_7::onXMLFileCity(const shell::TeamData& data) {
    if (!cityName)
        return;
    // The city must be given once, as plain text; anything else leaves the designed title.
    if (data.count(u"Info/teamCity") != 1 || !data.element(u"Info/teamCity").firstChildElement().isNull())
        return;
    cityName->setText(data.text(u"Info/teamCity").toUpper());
    cityName->setTextColor(data.colour(u"Info/awayColor"));
}

void mcTEAMmainLAD_7::jumpTo(int panel) { pager_.place(-kPanelWidth * panel); }

void mcTEAMmainLAD_7::onAprClick() { jumpTo(1); }
void mcTEAMmainLAD_7::onMayClick() { jumpTo(2); }
void mcTEAMmainLAD_7::onJunClick() { jumpTo(3); }
void mcTEAMmainLAD_7::onJulClick() { jumpTo(4); }
void mcTEAMmainLAD_7::onAugClick() { jumpTo(5); }
void mcTEAMmainLAD_7::onSepClick() { jumpTo(6); }

} // namespace schedule
