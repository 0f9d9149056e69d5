/*
 * Takes a photo from the camera or the library through fitting, turning and saving under a stamp.
 * setUp finds the designed parts, opens the services and builds container_, where the photo's
 * holder lies below the stamps; init then wires the controls that need the photo library. Both
 * sources end in load, whose completion puts the scaled picture into photoHolder_ and brings in a
 * style panel. A style button goes through save, which draws container_ alone and leaves it to
 * onSave to bring the panel back. Callbacks hold the booth weakly, so they neither keep it alive
 * nor reach it once it is gone.
 */
#include "photo/PhotoBooth.h"

#include "platform/Adverts.h"
#include "platform/Camera.h"
#include "platform/LifeCycle.h"
#include "platform/PhotoLibrary.h"
#include "platform/Pictures.h"
#include "platform/Services.h"
#include "shell/AdvertRules.h"
#include "stage/Bitmap.h"
#include "stage/Renderer.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"
#include "stage/Tween.h"

#include <algorithm>

namespace photo {

namespace {

// Both arrays follow the order of the Stamp enum, since stamp() uses the enum's number as index:
// LAL is 2, so it finds the clip made from StampLAL and named stampLAL.
const std::array<QString, 4> kStampClasses = {QStringLiteral("StampMc"), QStringLiteral("StampMcPor"),
                                              QStringLiteral("StampLAL"), QStringLiteral("StampLALpor")};
const std::array<QString, 4> kStampFields = {QStringLiteral("stamp"), QStringLiteral("stampP"),
                                             QStringLiteral("stampLAL"), QStringLiteral("stampLALp")};

// A null parent, or one that is no container, gives null, which wire, placeY, show and tweenY
// skip; a missing panel thus needs no test at the call.
stage::DisplayObjectPtr part(const stage::DisplayObjectPtr& in, const char* name) {
    auto* c = dynamic_cast<stage::Container*>(in.get());
    return c ? c->childByName(QString::fromLatin1(name)) : nullptr;
}

void placeY(const stage::DisplayObjectPtr& o, double y) {
    if (o)
        o->setY(y);
}

void show(const stage::DisplayObjectPtr& o, bool v) {
    if (o)
        o->setVisible(v);
}

} // namespace

funStuff_110::funStuff_110() = default;
funStuff_110::~funStuff_110() = default;

double funStuff_110::fitScale(int w, int h) {
    // A picture without area would divide by zero below.
    if (w <= 0 || h <= 0)
        return 1;
    // Doubles, so that the divisions by whole pixel counts keep their fractions.
    const double PW = stage::Stage::kWidth, PH = stage::Stage::kHeight;
    if (h > w)
        return std::min({PH / h, PW / w, 1.0});
    // The page's sides are swapped, because a landscape photo fits the page lying on its side.
    // Were the page 640 x 960, a 3000 x 2000 photo would get min(960/3000, 640/2000, 1) = 0.32 and
    // come out 960 x 640.
    return std::min({PH / w, PW / h, 1.0});
}

// Needs a shared owner, so it can be called from setUp on but not in the constructor.
std::weak_ptr<funStuff_110> funStuff_110::weakSelf() {
    return std::static_pointer_cast<funStuff_110>(shared_from_this());
}

void funStuff_110::wire(const stage::DisplayObjectPtr& control, stage::EventType type, const char* handler, Method m) {
    if (!control)
        return;
    std::weak_ptr<funStuff_110> weak = weakSelf();
    // Owner and handler name are the key under which unwire finds the listener again. The lock
    // keeps the booth alive until the handler returns.
    control->addListener(type, {this, handler}, [weak, m](stage::Event& e) {
        if (const auto self = weak.lock())
            (self.get()->*m)(e);
    });
}

void funStuff_110::unwire(const stage::DisplayObjectPtr& control, stage::EventType type, const char* handler) {
    if (control)
        control->removeListener(type, {this, handler});
}

void funStuff_110::message(const QString& text) {
    if (infoBox_)
        infoBox_->setText(text);
}

bool funStuff_110::tall() const {
    return stage::Runtime::current().stage().fullScreenHeight() == kTallScreenHeight;
}

void funStuff_110::tweenY(const stage::DisplayObjectPtr& o, double y) {
    if (!o)
        return;
    stage::Tweens& tweens = stage::Runtime::current().tweens();
    tweens.to(o, stage::Property::Y, y, 0.5, stage::Transition::EaseOut);
    // The scales run to 1 along with the slide, so the panel arrives at its full size.
    tweens.to(o, stage::Property::ScaleX, 1, 0.5, stage::Transition::EaseOut);
    tweens.to(o, stage::Property::ScaleY, 1, 0.5, stage::Transition::EaseOut);
}

void funStuff_110::setUp() {
    const platform::Services& services = platform::Services::current();
    mcPanel_ = childByName(QStringLiteral("mcPanel"));
    mcHelp_ = childByName(QStringLiteral("mcHelp"));
    infoBox_ = std::dynamic_pointer_cast<stage::TextField>(part(mcPanel_, "infoBox"));
    picImporterMC_ = part(mcPanel_, "picImporterMC");
    picRotaterMC_ = part(mcPanel_, "picRotaterMC");
    ladArtLand_ = part(mcPanel_, "ladArtLand");
    ladArtPor_ = part(mcPanel_, "ladArtPor");
    photoBotTrans_ = part(mcPanel_, "photoBotTrans");

    // 1. An interstitial to show after a save; no support test.
    shell::AdvertRules().loadInterstitial();
    // 2.
    placeY(picRotaterMC_, kRotaterPlace);
    placeY(picImporterMC_, kImporterShown);
    // 3. The camera.
    if (services.camera) {
        camera_ = services.camera->open();
        // The booth owns camera_, which stores these callbacks; a strong capture would be a cycle
        // that keeps both alive.
        std::weak_ptr<funStuff_110> weak = weakSelf();
        camera_->onComplete = [weak](const QByteArray& image) {
            if (const auto self = weak.lock())
                self->captured(image);
        };
        camera_->onCancel = [weak] {
            if (const auto self = weak.lock())
                self->cancelled();
        };
    }
    // Wired here and not in init, so it does not depend on the photo library test.
    wire(part(picImporterMC_, "captureBtn"), stage::EventType::Click, "pressed", &funStuff_110::pressed);
    // 4. The photo library.
    if (services.photoLibrary)
        cr_ = services.photoLibrary->open();
    // 5. What the photo and the stamps lie in.
    container_ = std::make_shared<stage::Container>();
    container_->setName(QStringLiteral("container"));
    addChild(container_);
    photoHolder_ = std::make_shared<stage::Container>();
    photoHolder_->setName(QStringLiteral("photoHolder"));
    // Added ahead of the stamps, so that they lie over the photo.
    container_->addChild(photoHolder_);
    // 6. The stamps, hidden until a save shows one; each starts its own read of the team data.
    stage::SymbolLibrary& symbols = stage::Runtime::current().symbols();
    for (size_t i = 0; i < stamps_.size(); ++i) {
        stamps_[i] = symbols.createAs<stage::Clip>(kStampClasses[i]);
        // The slot stays null, and show skips it later.
        if (!stamps_[i])
            continue;
        stamps_[i]->setName(kStampFields[i]);
        stamps_[i]->setPosition(0, 0);
        stamps_[i]->setRotation(0);
        container_->addChild(stamps_[i]);
        stamps_[i]->setVisible(false);
    }
    // 7.
    container_->setY(kContainerY);
    // 8. The style panels' rest places, as designed, and their places in view.
    invisible_ladArtPor_ = ladArtPor_ ? ladArtPor_->y() : 0;
    // Must be read before a handler moves the panels, since rotated and reset send a panel back to
    // this place.
    invisible_ladArtLand_ = ladArtLand_ ? ladArtLand_->y() : 0;
    visible_ladArtPor_ = kStyleTall;
    visible_ladArtPor4_ = kStyleOther;
    visible_ladArtLand_ = kStyleTall;
    visible_ladArtLand4_ = kStyleOther;
    // 9.
    wire(part(picRotaterMC_, "rotateBTN"), stage::EventType::Press, "rotated", &funStuff_110::rotated);
    wire(part(picRotaterMC_, "resetBTN"), stage::EventType::Press, "reset", &funStuff_110::reset);
    // 10. The panel over the photo, the help over everything.
    if (mcPanel_)
        addChild(mcPanel_);
    if (mcHelp_) {
        addChild(mcHelp_);
        mcHelp_->setVisible(false);
    }
    // 11.
    init();
}

void funStuff_110::init() {
    // Ahead of the test, so that exit works without a usable photo library; search, the four save
    // buttons and help are wired only past it.
    wire(part(mcPanel_, "btnExit"), stage::EventType::Click, "exitApp", &funStuff_110::exitApp);
    const auto& library = platform::Services::current().photoLibrary;
    if (!library || !cr_ || !library->supportsBrowseForImage() || !library->supportsAddBitmap()) {
        message(kNotSupported);
        return;
    }
    wire(part(picImporterMC_, "btnSearch"), stage::EventType::Click, "onSearch", &funStuff_110::onSearch);
    wire(part(ladArtLand_, "btnSave"), stage::EventType::Click, "saveImg", &funStuff_110::saveImg);
    wire(part(ladArtLand_, "btnSaveLAL"), stage::EventType::Click, "saveImgLAL", &funStuff_110::saveImgLAL);
    wire(part(ladArtPor_, "btnSaveLALPor"), stage::EventType::Click, "saveImgPorLAL", &funStuff_110::saveImgPorLAL);
    wire(part(ladArtPor_, "btnSavePor"), stage::EventType::Click, "saveImgPor", &funStuff_110::saveImgPor);
    wire(part(mcPanel_, "btnHelp"), stage::EventType::Click, "showHelp", &funStuff_110::showHelp);
}

// Called for each search, because a cancelled search or a camera photo takes the notices off
// again.
void funStuff_110::addBrowseListeners() {
    if (!cr_)
        return;
    std::weak_ptr<funStuff_110> weak = weakSelf();
    cr_->onSelect = [weak](const QByteArray& image) {
        if (const auto self = weak.lock())
            self->onImgSelect(image);
    };
    cr_->onCancel = [weak] {
        if (const auto self = weak.lock())
            self->onCancel();
    };
    cr_->onError = [weak](const QString&) {
        if (const auto self = weak.lock())
            self->onError();
    };
}

void funStuff_110::removeBrowseListeners() {
    if (!cr_)
        return;
    // onComplete is left alone: it belongs to a save that may still be under way.
    cr_->onSelect = nullptr;
    cr_->onCancel = nullptr;
    cr_->onError = nullptr;
}

// Camera photo.

void funStuff_110::pressed(stage::Event&) {
    const auto& camera = platform::Services::current().camera;
    // This only starts the camera; the outcome comes to captured or cancelled.
    if (camera && camera_ && camera->supported())
        camera_->launch();
}

void funStuff_110::captured(const QByteArray& image) {
    // An empty result leaves the photo in view and the browse notices as they are.
    if (image.isEmpty())
        return;
    // A picture chosen in a search still open would otherwise load over the camera's photo.
    removeBrowseListeners();
    load(loader_, image);
}

void funStuff_110::cancelled() { message(kCameraCancelled); }

// Library photo.

void funStuff_110::onSearch(stage::Event&) {
    show(mcPanel_, true);
    message(QString());
    // Set before the browse starts, so that no answer can come ahead of its notice.
    addBrowseListeners();
    if (cr_)
        cr_->browseForImage();
}

// A slot of its own keeps this from dropping a camera load still running in loader_; the one that
// completes last is shown.
void funStuff_110::onImgSelect(const QByteArray& image) { load(loader2_, image); }

void funStuff_110::onCancel() {
    message(kSearchCancelled);
    removeBrowseListeners();
    show(mcPanel_, true);
    placeY(picImporterMC_, kImporterShown);
}

// Serves a failed browse as well as a picture from either source that fails to load; a photo
// already in view stays.
void funStuff_110::onError() {
    message(kGalleryError);
    show(mcPanel_, true);
}

void funStuff_110::load(std::unique_ptr<platform::PictureLoad>& slot, const QByteArray& image) {
    const auto& pictures = platform::Services::current().pictures;
    if (!pictures)
        return;
    // Assigning destroys the slot's earlier load. The bare pointer `from` just tells onImageLoaded
    // which load ended and is not read through.
    slot = pictures->create();
    const platform::PictureLoad* from = slot.get();
    std::weak_ptr<funStuff_110> weak = weakSelf();
    slot->onComplete = [weak, from](const QImage& picture) {
        if (const auto self = weak.lock())
            self->onImageLoaded(picture, from);
    };
    slot->onError = [weak] {
        if (const auto self = weak.lock())
            self->onError();
    };
    // Comes last, so that both callbacks are in place even if the load ends within the call.
    slot->loadBytes(image);
}

void funStuff_110::onImageLoaded(const QImage& image, const platform::PictureLoad* from) {
    placeY(picImporterMC_, kImporterAway);
    // The same test as in fitScale, so a square goes the landscape way in both.
    const bool portrait = image.height() > image.width();
    // The tall places on every screen: only rotate and reset look at the screen.
    if (portrait) {
        message(kPortrait);
        placeY(ladArtPor_, kStyleTall);
        placeY(photoBotTrans_, kStripPortraitTall);
    } else {
        message(kLandscape);
        placeY(ladArtLand_, kStyleTall);
        placeY(photoBotTrans_, kStripLandscapeTall);
    }
    const double r = fitScale(image.width(), image.height());
    auto picture = std::make_shared<stage::Bitmap>(image, false);
    picture->setScaleX(r);
    picture->setScaleY(r);
    // The holder keeps its rotation and place: a photo loaded after a rotate shows turned.
    photoHolder_->removeAllChildren();
    photoHolder_->addChild(picture);
    show(mcPanel_, true);
    // Saves only ever show stamps, so a new photo has to clear them.
    for (const auto& s : stamps_)
        show(s, false);
    // Only the load that ended lets go of its callbacks; the other slot may still await its
    // picture.
    for (auto* slot : {&loader_, &loader2_}) {
        if (*slot && slot->get() == from) {
            (*slot)->onComplete = nullptr;
            (*slot)->onError = nullptr;
        }
    }
}

// Turning.

void funStuff_110::rotated(stage::Event&) {
    photoHolder_->setRotation(90);
    // The turn is about the holder's origin and swings the photo out to the left; the shift by a
    // page width brings it back, so a point (x, y) lands at (kWidth - y, x).
    photoHolder_->setPosition(stage::Stage::kWidth, 0);
    message(kPortrait);
    // The landscape panel slides to its rest place while the portrait one comes in; the strip
    // jumps to its place at once.
    tweenY(ladArtLand_, invisible_ladArtLand_);
    if (tall()) {
        tweenY(ladArtPor_, visible_ladArtPor_);
        placeY(photoBotTrans_, kStripPortraitTall);
    } else {
        tweenY(ladArtPor_, visible_ladArtPor4_);
        placeY(photoBotTrans_, kStripPortraitOther);
    }
}

void funStuff_110::reset(stage::Event&) {
    photoHolder_->setRotation(0);
    // The shift made by rotated must go together with the turn, or the photo would lie a page
    // width to the right.
    photoHolder_->setPosition(0, 0);
    tweenY(ladArtPor_, invisible_ladArtPor_);
    message(kLandscapeOrRotate);
    // The tween to the place just set stops one that a rotate left running.
    if (tall()) {
        placeY(ladArtLand_, visible_ladArtLand_);
        placeY(photoBotTrans_, kStripLandscapeTall);
        tweenY(ladArtLand_, visible_ladArtLand_);
    } else {
        placeY(ladArtLand_, visible_ladArtLand4_);
        placeY(photoBotTrans_, kStripLandscapeOther);
        tweenY(ladArtLand_, visible_ladArtLand4_);
    }
}

// Saving.

void funStuff_110::saveImg(stage::Event&) { save(Stamp::Mc, kLandscapeSave); }
void funStuff_110::saveImgLAL(stage::Event&) { save(Stamp::LAL, kLandscapeSave); }
// The size goes with the stamp's art, not with how the photo is turned at the moment.
void funStuff_110::saveImgPor(stage::Event&) { save(Stamp::McPor, kPortraitSave); }
void funStuff_110::saveImgPorLAL(stage::Event&) { save(Stamp::LALpor, kPortraitSave); }

QImage funStuff_110::drawContainer(QSize size) {
    if (!renderer_)
        renderer_ = std::make_unique<stage::Renderer>();
    // The renderer lays the drawing over white; dropping the alpha channel makes the picture
    // opaque as it stands.
    return renderer_->renderToImage(*container_, size).convertToFormat(QImage::Format_RGB32);
}

void funStuff_110::save(Stamp which, QSize size) {
    // The panel lies outside container_, so hiding it changes the screen and not the picture;
    // onSave shows it again.
    show(mcPanel_, false);
    message(QString());
    // A stamp shown by an earlier save stays shown.
    show(stamp(which), true);
    // Drawn only now, because the picture takes what is visible in container_ at this moment, the
    // stamp included.
    const QImage picture = drawContainer(size);
    if (!cr_)
        return;
    std::weak_ptr<funStuff_110> weak = weakSelf();
    // Set for each save, since onSave clears it.
    cr_->onComplete = [weak] {
        if (const auto self = weak.lock())
            self->onSave();
    };
    cr_->addBitmap(picture);
}

void funStuff_110::onSave() {
    message(kSaved);
    show(mcPanel_, true);
    placeY(picRotaterMC_, kRotaterPlace);
    // Both style panels are parked, whichever was used; a new photo, rotate or reset brings one
    // back.
    placeY(ladArtPor_, kParkedStyle);
    placeY(ladArtLand_, kParkedStyle);
    placeY(photoBotTrans_, kParkedStrip);
    if (const auto& adverts = platform::Services::current().adverts)
        adverts->showInterstitial();
    if (cr_)
        cr_->onComplete = nullptr;
}

// Help and exit.

void funStuff_110::showHelp(stage::Event&) {
    show(mcHelp_, true);
    container_->setVisible(false);
    // Wired only while the help is up; hideHelp takes the listener off.
    wire(mcHelp_, stage::EventType::Click, "hideHelp", &funStuff_110::hideHelp);
}

void funStuff_110::hideHelp(stage::Event&) {
    show(mcHelp_, false);
    container_->setVisible(true);
    // The name must be the one given to wire in showHelp, or the listener would not be found.
    unwire(mcHelp_, stage::EventType::Click, "hideHelp");
}

void funStuff_110::exitApp(stage::Event&) {
    if (const auto& lifeCycle = platform::Services::current().lifeCycle)
        lifeCycle->exit(0);
}

} // namespace photo
