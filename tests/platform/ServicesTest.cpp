// Links, adverts, the life cycle, settings and the dump of the services.
#include "platform/Adverts.h"
#include "platform/DesktopServices.h"
#include "platform/DesktopStorage.h"
#include "platform/Dump.h"
#include "platform/Settings.h"
#include "platform/testing/FakeServices.h"

#include "stage/Clock.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::DesktopAdverts;
using platform::testing::FakeServices;
using platform::testing::RecordingAdverts;
using platform::testing::RecordingLinks;

namespace {

TEST(Links, EveryAddressHandedOverIsKeptInOrderAndNonAddressesAreNot) {
    RecordingLinks links;
    // The address is percent-encoded already. Encoding it a second time would turn %20 into %2520,
    // and the exact comparison at the end would fail.
    const QString mail = "mailto:feedback@dugbyfixt.example?subject=Feedback%20for%20Dugby%20Fixt%20-%20Red%20Sox"
                         "%20Edition%20on%20Android&body=";
    const QStringList opened = {"https://m.facebook.com/dugbyfixt", mail, "market://details?id=com.x",
                                "https://m.facebook.com/dugbyfixt", "geo:40.75,-73.84"};
    links.open(opened[0]);
    links.open("");    // an empty link opens nothing
    links.open("   ");
    links.open(opened[1]);
    links.open("file:///etc/passwd"); // a local file is no link
    links.open("/etc/passwd");
    links.open("relative/page.html");
    // The first two addresses were opened above, in between the refused ones, so the loop starts
    // at 2 and the record should equal the whole list.
    for (int i = 2; i < opened.size(); ++i)
        links.open(opened[i]);
    EXPECT_EQ(links.opened(), opened); // exactly as given, unencoded, repeats kept
}

// A link field of a downloaded document may name any scheme; only those of the app's own links
// are handed to the system.
TEST(Links, OnlyTheSchemesOfTheAppsLinksAreHandedOver) {
    RecordingLinks links;
    // The scheme decides, so tel: and ftp: are refused along with the script and file ones.
    // Capital letters or a leading space do not get an address through.
    const QStringList refused = {
        "javascript:alert(document.cookie)", "JavaScript:alert(1)", "data:text/html,<script>x</script>",
        "smb://attacker.example/share", "ssh://root@attacker.example", "vscode://file/etc/passwd",
        "ftp://files.example/a", "tel:+15551234", "intent://x#Intent;end", "FILE:///etc/passwd",
        " javascript:alert(1)"};
    for (const QString& address : refused)
        links.open(address);
    EXPECT_TRUE(links.opened().isEmpty()) << links.opened().join(", ").toStdString();
    // The scheme is matched without regard to case, but the address is recorded with its capitals
    // as given.
    const QStringList taken = {"HTTPS://Example.org/a", "http://example.org", "mailto:a@b.example",
                               "market://details?id=a.b", "geo:0,0?q=park"};
    for (const QString& address : taken)
        links.open(address);
    EXPECT_EQ(links.opened(), taken);
}

TEST(Adverts, StandInShowsBannerAndInterstitialsAsAsked) {
    DesktopAdverts ads(true);
    EXPECT_TRUE(ads.supported());
    ads.setBannerVisible(true); // no banner yet
    EXPECT_FALSE(ads.bannerVisible());
    ads.init("unit-1");
    // The second argument chooses between only loading (false) and showing as soon as it is loaded
    // (true, used near the end of this test).
    ads.loadInterstitial("unit-2", false);
    EXPECT_FALSE(ads.interstitialShowing());
    // Creating the banner also shows it; no further call to setBannerVisible is needed.
    ads.createBanner();
    EXPECT_TRUE(ads.bannerCreated());
    EXPECT_TRUE(ads.bannerVisible());
    ads.setBannerVisible(false);
    EXPECT_FALSE(ads.bannerVisible());
    EXPECT_TRUE(ads.bannerCreated());

    // On this screen the banner covers rows 1046 to 1135, so a tap at y 1100 falls on it and one
    // at y 500 lies above it.
    const QRect screen(0, 0, 640, 1136);
    EXPECT_FALSE(ads.tap({320, 1100}, screen)); // a hidden banner takes no tap
    ads.setBannerVisible(true);
    EXPECT_TRUE(ads.tap({320, 1100}, screen));
    EXPECT_FALSE(ads.tap({320, 500}, screen));

    // This uses up the interstitial loaded at the start. Each load is good for one showing.
    ads.showInterstitial();
    EXPECT_TRUE(ads.interstitialShowing());
    ads.showInterstitial(); // the one loaded is on screen already
    EXPECT_EQ(ads.interstitialShows(), 1);
    EXPECT_TRUE(ads.tap({10, 10}, screen)); // any tap dismisses it
    EXPECT_FALSE(ads.interstitialShowing());
    ads.showInterstitial(); // nothing loaded any more
    EXPECT_FALSE(ads.interstitialShowing());
    ads.loadInterstitial("unit-2", true);
    EXPECT_TRUE(ads.interstitialShowing());
    // The loads are the silent one at the start and the immediate one just above. The shows count
    // only interstitials that really appeared, so the two calls made while one was on screen or
    // none was loaded add nothing.
    EXPECT_EQ(ads.interstitialLoads(), 2);
    EXPECT_EQ(ads.interstitialShows(), 2);
}

TEST(Adverts, StandInDrawsTheStripDockedAtTheBottomAndTheCardOverAll) {
    DesktopAdverts ads(true);
    ads.createBanner();
    QImage image(640, 1136, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        ads.paint(p, image.rect());
    }
    // The strip is 90 high and docked at the bottom: 1136 - 90 = 1046.
    EXPECT_EQ(DesktopAdverts::bannerRect(image.rect()), QRect(0, 1046, 640, 90));
    // Row 1134 is the last but one, inside the strip. Row 1040 is six rows above its top edge and
    // must stay untouched.
    EXPECT_EQ(image.pixel(2, 1134), qRgb(0x30, 0x30, 0x30));
    EXPECT_EQ(image.pixel(2, 1040), qRgb(255, 255, 255));
    // The middle of the page is still white here; the same pixel shows the card once the
    // interstitial is up.
    EXPECT_EQ(image.pixel(320, 300), qRgb(255, 255, 255));

    ads.loadInterstitial("u", true);
    // The strip from the first painting is wiped, so the checks below see the second painting
    // alone.
    image.fill(Qt::white);
    {
        QPainter p(&image);
        ads.paint(p, image.rect());
    }
    EXPECT_EQ(image.pixel(320, 300), qRgb(0xf4, 0xf4, 0xf4)); // the card
    // Only a clear darkening from white (255) to below half is asked for, so the exact shade of
    // the dimming may change.
    EXPECT_LT(qRed(image.pixel(5, 5)), 128);                  // the page dimmed around it
}

TEST(Adverts, NotSupportedEveryOperationButTheTestDoesNothing) {
    DesktopAdverts ads(false);
    EXPECT_FALSE(ads.supported());
    ads.init("unit-1");
    ads.createBanner();
    ads.setBannerVisible(true);
    ads.loadInterstitial("unit-2", true);
    ads.showInterstitial();
    EXPECT_FALSE(ads.bannerCreated());
    EXPECT_FALSE(ads.bannerVisible());
    EXPECT_EQ(ads.interstitialLoads(), 0);
    EXPECT_EQ(ads.interstitialShows(), 0);
    // Even the unit given to init is not kept when adverts are not supported.
    EXPECT_EQ(ads.unitId(), "");
    QImage image(640, 1136, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        ads.paint(p, image.rect());
    }
    // This pixel lies inside the strip when adverts are supported; here it keeps the white of the
    // page.
    EXPECT_EQ(image.pixel(2, 1134), qRgb(255, 255, 255));
    EXPECT_FALSE(ads.tap({320, 1100}, image.rect()));

    // The double records the calls all the same.
    RecordingAdverts rec(false);
    rec.supported();
    rec.setBannerVisible(false);
    rec.loadInterstitial("unit-2");
    rec.showInterstitial();
    // The flag left out of loadInterstitial is recorded with its default, false.
    EXPECT_EQ(rec.calls(), (QStringList{"supported", "setBannerVisible false", "loadInterstitial unit-2 false",
                                        "showInterstitial"}));
    // The call list and the counters are separate: the load was recorded as a call, but without
    // support it does not count as a load.
    EXPECT_EQ(rec.interstitialLoads(), 0);
}

TEST(Settings, DefaultsPointAtTheDemoServerAndTheCommandLineOverridesThem) {
    platform::Settings s = platform::Settings::defaults();
    EXPECT_EQ(s.contentServer, "http://127.0.0.1:8731");
    // Only the host is checked for these two, so their ports can change without breaking the test.
    EXPECT_TRUE(s.standingsService.startsWith("http://127.0.0.1:"));
    EXPECT_TRUE(s.weatherService.startsWith("http://127.0.0.1:"));
    EXPECT_FALSE(s.weatherNamespace.isEmpty());
    EXPECT_NE(s.advertUnitBanner, s.advertUnitInterstitial);
    // A copy taken before the arguments are applied shows which fields they left alone.
    const platform::Settings before = s;
    // Both forms are covered, the value as the next argument and the value after an equals sign.
    // The program name and --storage with its folder are passed over, and the slash that ends the
    // content server address is dropped.
    s.applyArguments({"dugby-fixt", "--storage", "/tmp/x", "--content-server", "http://127.0.0.1:9001/",
                      "--weather-service=http://127.0.0.1:9002", "--standings-service"});
    EXPECT_EQ(s.contentServer, "http://127.0.0.1:9001");
    EXPECT_EQ(s.weatherService, "http://127.0.0.1:9002");
    EXPECT_EQ(s.standingsService, before.standingsService); // an option without its value
    EXPECT_EQ(s.weatherNamespace, before.weatherNamespace);
    EXPECT_EQ(s.feedbackAddress, before.feedbackAddress);
}

TEST(DesktopServices, CommandLineNamesTheFoldersAndServersAndEveryServiceIsInstalled) {
    QTemporaryDir tmp;
    const auto o = platform::DesktopOptions::fromArguments(
        {"dugby-fixt", "--app-folder", tmp.path() + "/app", "--storage=" + tmp.path() + "/storage",
         "--standings-service", "http://127.0.0.1:9003"});
    EXPECT_EQ(o.appFolder, tmp.path() + "/app");
    EXPECT_EQ(o.storageFolder, tmp.path() + "/storage");
    EXPECT_EQ(o.settings.standingsService, "http://127.0.0.1:9003");
    EXPECT_EQ(o.settings.contentServer, platform::Settings::defaults().contentServer);

    // This is a copy, not a reference, because the installation on the next line replaces what
    // current() returns.
    const platform::Services before = platform::Services::current();
    const platform::Services s = platform::installDesktopServices(o);
    const platform::Services& now = platform::Services::current();
    EXPECT_EQ(now.storage, s.storage);
    EXPECT_TRUE(now.storage && now.http && now.links && now.adverts && now.lifeCycle && now.webViews &&
                now.camera && now.photoLibrary && now.pictures && now.debug && now.settings);
    EXPECT_EQ(now.settings->standingsService, "http://127.0.0.1:9003");
    EXPECT_EQ(now.storage->url(platform::Folder::Storage, "data/coords.xml"),
              QUrl::fromLocalFile(tmp.path() + "/storage/data/coords.xml"));
    // Later tests must not find services rooted in this temporary folder, which is deleted when
    // the test ends.
    platform::Services::install(before);
}

TEST(Dump, ServicesEntryReportsWhatTheServicesDid) {
    // The fakes have to be installed first, since the dump reports on whichever services are
    // current.
    FakeServices fakes;
    // A default QJsonValue is JSON null, which stands for no open web view.
    EXPECT_EQ(platform::dumpServices()["webView"], QJsonValue());
    // The display rate and the gesture mode in the dump come from this runtime, so it has to be
    // alive when the dump is taken.
    stage::Runtime runtime;
    runtime.clock().setFrameRate(31);
    runtime.stage().setGestureMode(true);
    fakes.links->open("https://a.example");
    fakes.links->open("mailto:x@y.example?subject=S&body=");
    fakes.adverts->init("u1");
    fakes.adverts->loadInterstitial("u2");
    fakes.adverts->createBanner();
    // Hiding the banner after creating it gives the two banner fields different values, so a
    // mix-up between them would show.
    fakes.adverts->setBannerVisible(false);
    fakes.adverts->showInterstitial();
    fakes.debug->line("Impossible to load request document.");
    auto view = fakes.webViews->create(QRectF(0, 150, 640, 1036));
    view->load("http://127.0.0.1:8731/article.html");

    const QJsonObject d = platform::dumpServices();
    EXPECT_EQ(d["links"].toArray(), QJsonArray({"https://a.example", "mailto:x@y.example?subject=S&body="}));
    EXPECT_EQ(d["banner"].toObject(), (QJsonObject{{"created", true}, {"visible", false}}));
    EXPECT_EQ(d["interstitial"].toObject(), (QJsonObject{{"loads", 1}, {"shows", 1}}));
    EXPECT_EQ(d["webView"].toObject()["url"].toString(), "http://127.0.0.1:8731/article.html");
    // The rectangle is written as x, y, width, height.
    EXPECT_EQ(d["webView"].toObject()["rect"].toArray(), QJsonArray({0, 150, 640, 1036}));
    EXPECT_EQ(d["displayRate"].toDouble(), 31);
    EXPECT_EQ(d["gestureMode"].toBool(), true);
    EXPECT_EQ(d["debug"].toArray(), QJsonArray({"Impossible to load request document."}));

    view->dispose();
    EXPECT_EQ(platform::dumpServices()["webView"], QJsonValue());
}

TEST(FakeServices, InstallForTheirLifeAndRestoreWhatWasBefore) {
    const auto before = platform::Services::current().storage;
    {
        FakeServices fakes;
        EXPECT_EQ(platform::Services::current().storage, fakes.storage);
        EXPECT_EQ(platform::Services::current().http, fakes.http);
        {
            // A nested set takes over and, when it ends, gives way to the outer one rather than to
            // the services from before both.
            FakeServices inner;
            EXPECT_EQ(platform::Services::current().storage, inner.storage);
        }
        EXPECT_EQ(platform::Services::current().storage, fakes.storage);
        // The life cycle double tells its listeners and keeps the exit code.
        int activations = 0;
        // The returned id is the only means used here to take the listener off again. The second
        // activation comes after the removal, so the count stays at 1.
        const auto id = fakes.lifeCycle->addActivateListener([&] { ++activations; });
        fakes.lifeCycle->activate();
        fakes.lifeCycle->removeActivateListener(id);
        fakes.lifeCycle->activate();
        EXPECT_EQ(activations, 1);
        // The double only records the code; the process goes on, so the test can read it back.
        fakes.lifeCycle->exit(0);
        EXPECT_EQ(fakes.lifeCycle->exitCode(), 0);
    }
    EXPECT_EQ(platform::Services::current().storage, before);
}

} // namespace
