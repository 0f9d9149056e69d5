#pragma once
// The photo booth, the working clip of the photo page: a photo from the camera or the photo
// library is shown fitted to the page, can be turned a quarter turn, and is saved with one of
// two stamp styles laid over it, 960 x 640 (landscape) or 640 x 960 (portrait), into the photo
// library; each step is reported in the message line. Everything it shows besides the photo and
// the stamps is designed art (mcPanel and its parts, mcHelp); the booth moves those parts,
// hides and shows them and writes its messages.
//
// The booth is built anew on each entry of its root frame; that rebuild is how the user starts
// over with another photo.

#include "stage/Clip.h"

#include <QImage>
#include <QSize>

#include <array>
#include <memory>

namespace platform {
class CameraHandle;
class PhotoLibraryHandle;
class PictureLoad;
} // namespace platform

namespace stage {
class Renderer;
class TextField;
} // namespace stage

namespace photo {

class funStuff_110 : public stage::Clip {
public:
    static inline const QString kSymbol = QStringLiteral("funStuff_110");

    // The message line's texts, word for word.
    static inline const QString kNotSupported = QStringLiteral("Camera Roll browsing or saving not supported.");
    static inline const QString kCameraCancelled = QStringLiteral("Camera Cancelled.");
    static inline const QString kSearchCancelled = QStringLiteral("Search Cancelled");
    static inline const QString kGalleryError = QStringLiteral("Gallery error. You can only load from Gallery.");
    static inline const QString kPortrait = QStringLiteral("Your image is in PORTRAIT mode, apply a style.");
    static inline const QString kLandscape = QStringLiteral("Your image is in LANDSCAPE mode, apply a style.");
    static inline const QString kLandscapeOrRotate =
        QStringLiteral("Your image is in LANDSCAPE mode, apply a style or rotate to PORTRAIT.");
    static inline const QString kSaved =
        QStringLiteral("Image saved. You may now find your new image in the Camera Roll of your iDevice.");

    // Panel places, in page units: the in-view places of the style panels on a tall screen and
    // on any other one, the strip's places beside them, and where a save parks them.
    static constexpr double kStyleTall = 615, kStyleOther = 439;
    static constexpr double kStripPortraitTall = 815, kStripPortraitOther = 639;
    static constexpr double kStripLandscapeTall = 877, kStripLandscapeOther = 701;
    static constexpr double kParkedStyle = 961, kParkedStrip = 1036;
    static constexpr double kImporterShown = 450, kImporterAway = -450, kRotaterPlace = -300;
    static constexpr double kContainerY = 100;
    // A screen is tall when its full height is exactly this many pixels.
    static constexpr int kTallScreenHeight = 1136;

    // The saved pictures.
    static constexpr QSize kLandscapeSave{960, 640};
    static constexpr QSize kPortraitSave{640, 960};

    // The photo's scale: it fits the page (PW x PH) upright when portrait (h > w), turned on its
    // side when landscape (a square is landscape); it is never enlarged.
    static double fitScale(int width, int height);

    // The four stamps, in the order they are made and stacked.
    enum class Stamp { Mc, McPor, LAL, LALpor };

    // Handlers.
    void pressed(stage::Event&);
    void captured(const QByteArray& image);
    void cancelled();
    void onSearch(stage::Event&);
    void onImgSelect(const QByteArray& image);
    void onCancel();
    void onError();
    void onImageLoaded(const QImage& image, const platform::PictureLoad* from);
    void rotated(stage::Event&);
    void reset(stage::Event&);
    void saveImg(stage::Event&);
    void saveImgLAL(stage::Event&);
    void saveImgPor(stage::Event&);
    void saveImgPorLAL(stage::Event&);
    void onSave();
    void showHelp(stage::Event&);
    void hideHelp(stage::Event&);
    void exitApp(stage::Event&);

    // The photo-library test and the wiring that depends on it.
    void init();
    // The photo library's three browse notices (image chosen, cancel, error), together.
    void addBrowseListeners();
    void removeBrowseListeners();

    // The content of `container` drawn at scale 1 in its own coordinates into a picture of the
    // size, every pixel opaque, white where nothing is drawn.
    QImage drawContainer(QSize size);

    // What the booth made, for those who look at it from outside.
    const std::shared_ptr<stage::Container>& container() const { return container_; }
    const std::shared_ptr<stage::Container>& photoHolder() const { return photoHolder_; }
    const std::shared_ptr<stage::Clip>& stamp(Stamp which) const { return stamps_[size_t(which)]; }
    double invisibleLadArtPor() const { return invisible_ladArtPor_; }
    double invisibleLadArtLand() const { return invisible_ladArtLand_; }

    funStuff_110();
    ~funStuff_110() override;

protected:
    void setUp() override;

private:
    using Method = void (funStuff_110::*)(stage::Event&);
    void wire(const stage::DisplayObjectPtr& control, stage::EventType type, const char* handler, Method m);
    void unwire(const stage::DisplayObjectPtr& control, stage::EventType type, const char* handler);
    void message(const QString& text);
    void load(std::unique_ptr<platform::PictureLoad>& slot, const QByteArray& image);
    void save(Stamp which, QSize size);
    bool tall() const;
    void tweenY(const stage::DisplayObjectPtr& part, double y);
    std::weak_ptr<funStuff_110> weakSelf();

    // Designed parts.
    stage::DisplayObjectPtr mcPanel_, mcHelp_, picImporterMC_, picRotaterMC_, ladArtLand_, ladArtPor_,
        photoBotTrans_;
    std::shared_ptr<stage::TextField> infoBox_;
    // What the booth makes.
    std::shared_ptr<stage::Container> container_, photoHolder_;
    std::array<std::shared_ptr<stage::Clip>, 4> stamps_;
    std::unique_ptr<platform::CameraHandle> camera_;
    std::unique_ptr<platform::PhotoLibraryHandle> cr_;
    std::unique_ptr<platform::PictureLoad> loader_, loader2_;
    double invisible_ladArtPor_ = 0, invisible_ladArtLand_ = 0;
    double visible_ladArtPor_ = 0, visible_ladArtPor4_ = 0, visible_ladArtLand_ = 0, visible_ladArtLand4_ = 0;
    std::unique_ptr<stage::Renderer> renderer_; // kept between saves: it caches the stamps' texts
};

} // namespace photo
