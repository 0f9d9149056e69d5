/*
 * Drives the app from one hook: when a root frame is entered, a switch sets up what that page
 * needs of adverts, panels, buttons and data refresh. Start-up ends by reading the stored start
 * page, whose completion moves the root on to the frame of its code. The handlers are thin and
 * pass their page to the panels or the chooser. The last frame entered is kept across changes, so
 * that the info page can tell where back leads. Listeners on the stage are taken off in the
 * destructor.
 */
#include "shell/RootTimeline.h"

#include "platform/Storage.h"
#include "shell/PageMap.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

namespace shell {

namespace {

struct PanelHandlers {
    void (RootTimeline::*open)(stage::Event&);
    void (RootTimeline::*close)(stage::Event&);
    void (RootTimeline::*makeDefault)(stage::Event&); // null: none
};

// In the order of the Panel enumeration.
const PanelHandlers kPanelHandlers[kPanelCount] = {
    {&RootTimeline::showOptions, &RootTimeline::hideOptions, &RootTimeline::onFavoriteClickFixt},
    {&RootTimeline::showWeather, &RootTimeline::hideWeather, nullptr},
    {&RootTimeline::showOptionsNews, &RootTimeline::hideOptionsNews, &RootTimeline::onFavoriteClickNews},
    {&RootTimeline::showOptionsScores, &RootTimeline::hideOptionsScores, &RootTimeline::onFavoriteClickScores},
    {&RootTimeline::showOptionsPromos, &RootTimeline::hideOptionsPromos, &RootTimeline::onFavoriteClickPromos},
    {&RootTimeline::showOptionsStandings, &RootTimeline::hideOptionsStandings,
     &RootTimeline::onFavoriteClickStandings},
    {&RootTimeline::showOptionsPHOTO, &RootTimeline::hideOptionsPHOTO, &RootTimeline::onFavoriteClickPhoto},
};

// Registration and removal must use the same name with the same owner; these constants keep the
// two in step, as the destructor has to find what was registered.
const std::string kOnActivate = "onActivate";
const std::string kOnBackKey = "onBackKey";
const std::string kOnResize = "onResize";

// The frames a user can open the info page from: those of the pages whose options panel holds
// the page list, and the chooser.
bool isPageFrame(int frame) {
    // True for frames 2 to 7 and 9. Start-up, transit and info itself are left out, so back does
    // not lead to a passing frame or to the info page again.
    return frame == pages::kChooser || (frame >= pages::kSchedule && frame <= pages::kStandings) ||
           frame == pages::kPhoto;
}

} // namespace

RootTimeline::RootTimeline()
    : panels_(*this, adverts_, startPage_), chooser_(startPage_, [this](int frame) { gotoAndStop(frame); }) {
    registerBackKey();
    registerResize();
}

RootTimeline::~RootTimeline() {
    if (stage::Runtime::exists()) {
        stage::Runtime::current().stage().removeListener(stage::EventType::Activate, {this, kOnActivate});
        stage::Runtime::current().stage().removeListener(stage::EventType::KeyDown, {this, kOnBackKey});
        stage::Runtime::current().stage().removeListener(stage::EventType::Resize, {this, kOnResize});
    }
}

// Walks from the part to the top and lets each clip replace the one before, so the outermost wins;
// the part itself counts. Null when no clip is on the way.
stage::Clip* RootTimeline::of(stage::DisplayObject& part) {
    stage::Clip* root = nullptr;
    for (stage::DisplayObject* o = &part; o; o = o->parent())
        if (o->type() == stage::DisplayObject::Type::Clip)
            root = static_cast<stage::Clip*>(o);
    return root;
}

// Wraps a method for a listener that may outlive the root. It needs a shared owner: bound in the
// constructor, the weak pointer would be empty and the handler would do nothing, so the listeners
// registered there capture this instead.
stage::Handler RootTimeline::bind(Method m) {
    std::weak_ptr<stage::DisplayObject> self = weak_from_this();
    return [self, m](stage::Event& e) {
        if (const auto root = self.lock())
            (static_cast<RootTimeline*>(root.get())->*m)(e);
    };
}

void RootTimeline::onFrameEntered(int frame) {
    // Saved before the switch, because the transit case goes on to the photo frame from inside it,
    // and that entry must see this frame as its predecessor.
    const int from = lastEntered_;
    lastEntered_ = frame;
    switch (frame) {
    case pages::kStartUp:
        startUp();
        break;
    case pages::kChooser:
        adverts_.enteringFrame(frame);
        refresh_.refresh();
        // The handlers go in by position: schedule, news, scores, standings, promotions, which is
        // neither the frame nor the page-code order.
        chooser_.wire(*this, this,
                      {bind(&RootTimeline::onDefaultFixtPage), bind(&RootTimeline::onDefaultNewsPage),
                       bind(&RootTimeline::onDefaultScoresPage), bind(&RootTimeline::onDefaultStandingsPage),
                       bind(&RootTimeline::onDefaultPromosPage)});
        break;
    case pages::kSchedule:
        adverts_.enteringFrame(frame);
        registerActivation();
        // This frame has two panels over one page clip and one dimming layer; just the options
        // panel has a make-default button.
        enterPanelFrame(Panel::Fixt);
        enterPanelFrame(Panel::Weather);
        refresh_.refresh();
        attachMakeDefault(Panel::Fixt);
        break;
    case pages::kNews:
    case pages::kScores:
    case pages::kPromos:
    case pages::kStandings: {
        const Panel p = frame == pages::kNews     ? Panel::News
                        : frame == pages::kScores ? Panel::Scores
                        : frame == pages::kPromos ? Panel::Promos
                                                  : Panel::Standings;
        adverts_.enteringFrame(frame);
        enterPanelFrame(p);
        refresh_.refresh();
        attachMakeDefault(p);
        break;
    }
    case pages::kTransit:
        adverts_.loadInterstitial();
        gotoAndStop(pages::kPhoto);
        break;
    case pages::kPhoto:
        adverts_.enteringFrame(frame);
        if (const auto reset = childByName(QStringLiteral("reset")))
            reset->addListener(stage::EventType::Press, {this, "resetPhoto"}, bind(&RootTimeline::resetPhoto));
        // Unlike the other pages with a panel, this one starts no refresh.
        enterPanelFrame(Panel::Photo);
        attachMakeDefault(Panel::Photo);
        if (const auto home = childByName(QStringLiteral("photoSlidetohome")))
            home->addListener(stage::EventType::Click, {this, "goToStartPage"}, bind(&RootTimeline::goToStartPage));
        break;
    // Opened from scores, 5 is kept and back returns there; reached by a stored code 6, even from
    // the photo page's home button, the flag makes it 2.
    case pages::kInfo:
        // No set-up runs here; the page only remembers where its back action leads. Opened as
        // the start page, there is no page behind it: back leads to the chooser.
        infoOpenedFrom_ = !startPageJump_ && isPageFrame(from) ? from : pages::kChooser;
        break;
    default:
        break;
    }
}

void RootTimeline::startUp() {
    // The stage is always shown top-aligned and scaled to show all of the page; there is
    // nothing to set for that here.
    adverts_.setUpAtStartUp();
    refresh_.refresh();
    refresh_.downloadPositions();
    // The copy precedes the read, which opens the stored file; the read comes last because its
    // completion may leave this frame.
    startPage_.copyOnFirstRun();
    readStartPage();
}

void RootTimeline::readStartPage() {
    std::weak_ptr<stage::DisplayObject> self = weak_from_this();
    files::readDocument(platform::Folder::Storage, files::kStartPage, [self](const TeamData& doc) {
        if (const auto root = self.lock())
            static_cast<RootTimeline*>(root.get())->onXMLFavFile(doc);
    });
}

void RootTimeline::onXMLFavFile(const TeamData& startPage) {
    // Without a usable code the root stays on its frame, as it does for a number outside 0 to 7.
    // Code 7 leads to frame 9 and code 6 to frame 10.
    const auto code = StartPage::pageCode(startPage);
    if (!code)
        return;
    if (const auto frame = pages::frameOfPageCode(*code)) {
        // Raised just for the jump: the info frame's entry reads it inside the call, and later
        // visits to that page must find it lowered.
        startPageJump_ = true;
        gotoAndStop(*frame);
        startPageJump_ = false;
    }
}

// Asked for on the schedule frame only, but the listener then stays until the root is destroyed,
// so returning to the app refreshes the data from later pages too.
void RootTimeline::registerActivation() {
    if (!stage::Runtime::exists())
        return;
    // One and the same key every time: entering frame 3 again adds no second registration.
    stage::Runtime::current().stage().addListener(stage::EventType::Activate, {this, kOnActivate},
                                                  bind(&RootTimeline::onActivate));
}

void RootTimeline::registerBackKey() {
    if (!stage::Runtime::exists())
        return;
    // Registered from the constructor, before any shared owner exists: the destructor removes
    // it, so the raw pointer never outlives the root.
    stage::Runtime::current().stage().addListener(stage::EventType::KeyDown, {this, kOnBackKey},
                                                  [this](stage::Event& e) { onBackKey(e); });
}

void RootTimeline::registerResize() {
    if (!stage::Runtime::exists())
        return;
    // The panels rest below the screen's foot, wherever a resize puts it (removed with the root,
    // like the back key's).
    stage::Runtime::current().stage().addListener(stage::EventType::Resize, {this, kOnResize},
                                                  [this](stage::Event&) { panels_.screenResized(currentFrame()); });
}

void RootTimeline::onBackKey(stage::Event& e) {
    if (stage::Stage::isBackKey(e.key))
        goBack();
}

void RootTimeline::goBack() {
    if (currentFrame() == pages::kInfo)
        gotoAndStop(infoOpenedFrom_);
}

void RootTimeline::enterPanelFrame(Panel p) {
    const PanelHandlers& h = kPanelHandlers[size_t(p)];
    panels_.enterFrame(p, this, bind(h.open), bind(h.close));
}

// The weather pop-up has a null entry here and a null name in the page table; a new button needs
// both filled in.
void RootTimeline::attachMakeDefault(Panel p) {
    if (const auto m = kPanelHandlers[size_t(p)].makeDefault)
        panels_.attachMakeDefault(p, this, bind(m));
}

// The chooser's buttons hand over page codes, not frames: promotions is code 4 but frame 6.
void RootTimeline::onDefaultFixtPage(stage::Event&) { chooser_.choose(pages::kCodeSchedule); }
void RootTimeline::onDefaultNewsPage(stage::Event&) { chooser_.choose(pages::kCodeNews); }
void RootTimeline::onDefaultScoresPage(stage::Event&) { chooser_.choose(pages::kCodeScores); }
void RootTimeline::onDefaultStandingsPage(stage::Event&) { chooser_.choose(pages::kCodeStandings); }
void RootTimeline::onDefaultPromosPage(stage::Event&) { chooser_.choose(pages::kCodePromos); }

// Playing into the transit frame leaves the photo frame and comes back, so its entry steps run
// again and an interstitial is loaded on the way.
void RootTimeline::resetPhoto(stage::Event&) { gotoAndPlay(pages::kTransit); }
void RootTimeline::goToStartPage(stage::Event&) { readStartPage(); }
void RootTimeline::onActivate(stage::Event&) { refresh_.refresh(); }

// Each of these names its panel explicitly; it has to match the position of the method in
// kPanelHandlers.
void RootTimeline::showOptions(stage::Event&) { panels_.open(Panel::Fixt); }
void RootTimeline::hideOptions(stage::Event&) { panels_.close(Panel::Fixt); }
void RootTimeline::onFavoriteClickFixt(stage::Event&) { panels_.makeDefault(Panel::Fixt); }
void RootTimeline::showWeather(stage::Event&) { panels_.open(Panel::Weather); }
void RootTimeline::hideWeather(stage::Event&) { panels_.close(Panel::Weather); }
void RootTimeline::showOptionsNews(stage::Event&) { panels_.open(Panel::News); }
void RootTimeline::hideOptionsNews(stage::Event&) { panels_.close(Panel::News); }
void RootTimeline::onFavoriteClickNews(stage::Event&) { panels_.makeDefault(Panel::News); }
void RootTimeline::showOptionsScores(stage::Event&) { panels_.open(Panel::Scores); }
void RootTimeline::hideOptionsScores(stage::Event&) { panels_.close(Panel::Scores); }
void RootTimeline::onFavoriteClickScores(stage::Event&) { panels_.makeDefault(Panel::Scores); }
void RootTimeline::showOptionsPromos(stage::Event&) { panels_.open(Panel::Promos); }
void RootTimeline::hideOptionsPromos(stage::Event&) { panels_.close(Panel::Promos); }
void RootTimeline::onFavoriteClickPromos(stage::Event&) { panels_.makeDefault(Panel::Promos); }
void RootTimeline::showOptionsStandings(stage::Event&) { panels_.open(Panel::Standings); }
void RootTimeline::hideOptionsStandings(stage::Event&) { panels_.close(Panel::Standings); }
void RootTimeline::onFavoriteClickStandings(stage::Event&) { panels_.makeDefault(Panel::Standings); }
void RootTimeline::showOptionsPHOTO(stage::Event&) { panels_.open(Panel::Photo); }
void RootTimeline::hideOptionsPHOTO(stage::Event&) { panels_.close(Panel::Photo); }
void RootTimeline::onFavoriteClickPhoto(stage::Event&) { panels_.makeDefault(Panel::Photo); }

} // namespace shell
