// The contracts of the test doubles that the pages' tests rely on.
#include "platform/testing/FakeServices.h"

#include <gtest/gtest.h>

using platform::Folder;
using platform::testing::FakeServices;
using platform::testing::pngBytes;

namespace {

// Nothing runs until deliver(), which then works through the queue in order. The first read gets
// "old", the write replaces the copy, and the second read gets "new", although both reads were
// asked for before any of it happened.
TEST(FakeStorage, ReadsAndWritesCompleteWhenDeliveredWithTheCopyStandingThen) {
    FakeServices f;
    f.storage->put(Folder::Storage, "data/currentMLB.xml", "old");
    QStringList got;
    const QUrl url = f.storage->url(Folder::Storage, "data/currentMLB.xml");
    f.storage->readText(url, [&](QString t) { got << t; });
    f.storage->writeAsync("data/currentMLB.xml", "new");
    f.storage->readText(url, [&](QString t) { got << t; });
    // A read of a missing file does not call back, so it adds nothing to the results, but it still
    // counts among the three recorded reads.
    f.storage->readText(f.storage->url(Folder::Storage, "missing.xml"), [&](QString t) { got << t; });
    EXPECT_TRUE(got.isEmpty());
    f.deliver();
    EXPECT_EQ(got, (QStringList{"old", "new"}));
    EXPECT_EQ(f.storage->reads().size(), 3u);
    ASSERT_EQ(f.storage->writes().size(), 1u);
    EXPECT_TRUE(f.storage->writes()[0].async);

    // A blocking write takes effect at once, without deliver(), and reports its result directly.
    EXPECT_TRUE(f.storage->writeBlocking("defaultView.xml", "<favorite/>"));
    EXPECT_EQ(f.storage->contents(Folder::Storage, "defaultView.xml"), QByteArray("<favorite/>"));
    // A failing write returns false and leaves the earlier contents in place.
    f.storage->setWritesFail(true);
    EXPECT_FALSE(f.storage->writeBlocking("defaultView.xml", "other"));
    EXPECT_EQ(f.storage->contents(Folder::Storage, "defaultView.xml"), QByteArray("<favorite/>"));
}

TEST(FakeHttp, ScriptedAnswersCompleteOnDeliveryInTheOrderTheTestChooses) {
    FakeServices f;
    f.http->answer("http://s/a.xml", "A");
    QStringList got;
    f.http->getText("http://s/a.xml", [&](QString t) { got << t; });
    // An address with no scripted answer is recorded as requested, but its callback does not run.
    f.http->getText("http://s/unknown.xml", [&](QString t) { got << t; });
    f.deliver();
    EXPECT_EQ(got, QStringList{"A"});
    EXPECT_EQ(f.http->requestedUrls(), (QStringList{"http://s/a.xml", "http://s/unknown.xml"}));

    // Held requests complete in the order the test answers them.
    got.clear();
    // From here requests wait for respond(), which takes the request's index. Indexes count from 0
    // over the fake's whole life: the two requests above were 0 and 1, so these are 2 and 3.
    // Clearing the results does not restart the count.
    f.http->setAutoRespond(false);
    f.http->getBytes("http://s/a.xml", [&](QByteArray b) { got << "first:" + b; });
    f.http->getBytes("http://s/a.xml", [&](QByteArray b) { got << "second:" + b; });
    EXPECT_TRUE(f.http->respond(3, "2"));
    EXPECT_TRUE(f.http->respond(2, "1"));
    // A request can be answered once; a second answer is refused and does not reach the callback.
    EXPECT_FALSE(f.http->respond(2, "again"));
    f.deliver();
    EXPECT_EQ(got, (QStringList{"second:2", "first:1"}));

    // A body longer than the request's size limit fails it, as a real download would.
    got.clear();
    using Kind = platform::Http::Kind;
    // One byte over the Positions limit, yet still within the larger TeamData limit. The same body
    // therefore fails request 4 and completes request 5.
    const QByteArray tooLong(platform::Http::sizeLimit(Kind::Positions) + 1, 'x');
    f.http->getBytes("http://s/coords.xml", [&](QByteArray) { got << "positions"; }, Kind::Positions);
    f.http->getBytes("http://s/team.xml", [&](QByteArray) { got << "team"; }, Kind::TeamData);
    EXPECT_EQ(f.http->requests()[4].kind, Kind::Positions);
    // True means that the request was waiting and took the answer, not that its callback will run:
    // the oversized body is accepted here and still gives no result.
    EXPECT_TRUE(f.http->respond(4, tooLong));
    EXPECT_TRUE(f.http->respond(5, tooLong));
    f.deliver();
    EXPECT_EQ(got, QStringList{"team"});
}

TEST(FakeMedia, NoticesGoOnlyToALiveHandleThatListens) {
    FakeServices f;
    f.camera->setSupported(true);
    // Outcomes are queued and each launch uses up the next one, so the first launch captures and
    // the second is cancelled.
    f.camera->willCapture(pngBytes(30, 20));
    f.camera->willCancel();
    auto cam = f.camera->open();
    QStringList got;
    cam->onComplete = [&](const QByteArray& b) { got << "captured " + QString::number(b.size() > 0); };
    cam->onCancel = [&] { got << "cancelled"; };
    cam->launch();
    cam->launch();
    EXPECT_TRUE(got.isEmpty());
    f.deliver();
    EXPECT_EQ(got, (QStringList{"captured 1", "cancelled"}));

    // A handle dropped before its notice, and a notice unset when it comes, get nothing.
    got.clear();
    // The selection goes to the first browse, whose handle is gone by delivery, and the cancel
    // goes to the second.
    f.photoLibrary->willSelect(pngBytes(10, 40));
    f.photoLibrary->willCancel();
    auto dropped = f.photoLibrary->open();
    dropped->onSelect = [&](const QByteArray&) { got << "dropped handle"; };
    dropped->browseForImage();
    dropped.reset();
    auto lib = f.photoLibrary->open();
    lib->onCancel = [&] { got << "cancel"; };
    lib->browseForImage();
    // Cleared after the browse but before the delivery: the handler is looked up when the notice
    // arrives, not when the request is made.
    lib->onCancel = nullptr;
    f.deliver();
    EXPECT_TRUE(got.isEmpty());

    // Adds are kept and complete, or fail when told to.
    lib->onComplete = [&] { got << "added"; };
    lib->onError = [&](const QString&) { got << "error"; };
    lib->addBitmap(QImage(960, 640, QImage::Format_RGB32));
    // The switch is set between the two adds, and both are delivered later. The first still
    // completes, so each add's outcome is fixed when addBitmap is called. The failed picture is
    // kept in added() as well, hence two entries.
    f.photoLibrary->setAddsFail(true);
    lib->addBitmap(QImage(640, 960, QImage::Format_RGB32));
    f.deliver();
    EXPECT_EQ(got, (QStringList{"added", "error"}));
    ASSERT_EQ(f.photoLibrary->added().size(), 2u);
    EXPECT_EQ(f.photoLibrary->added()[1].size(), QSize(640, 960));
}

// One load object serves four requests, with three kinds of result: a decoded picture calls
// onComplete, bytes that are no picture call onError, and a failed download calls neither. Hence
// two sizes but a single error.
TEST(FakeMedia, PictureLoadsDecodeHandedOverBytesAndPicturesFromAddresses) {
    FakeServices f;
    f.http->answer("http://s/pic.png", pngBytes(48, 32));
    auto load = f.pictures->create();
    QList<QSize> sizes;
    int errors = 0;
    load->onComplete = [&](const QImage& img) { sizes << img.size(); };
    load->onError = [&] { ++errors; };
    load->loadBytes(pngBytes(12, 34));
    load->loadBytes("not a picture");
    load->load("http://s/pic.png");
    load->load("http://s/missing.png"); // a failed download gives nothing
    f.deliver();
    EXPECT_EQ(sizes, (QList<QSize>{{12, 34}, {48, 32}}));
    EXPECT_EQ(errors, 1);
}

TEST(FakeWebViews, HistoryAndNoticesFollowWhatThePageDoes) {
    FakeServices f;
    auto view = f.webViews->create(QRectF(0, 150, 640, 1036));
    QStringList notices;
    view->onLocationChanging = [&](const QString& u) { notices << "changing " + u; };
    view->onLoaded = [&] { notices << "loaded"; };
    // With no history this does nothing and is left out of calls(), which is why the list checked
    // at the end has one "back".
    view->back(); // no history yet
    view->load("http://s/a.html");
    // The test's own side of the view just created. The fake service keeps it, so it can still be
    // read after dispose().
    auto* fake = f.webViews->views().back().get();
    fake->finishLoad();
    // A link followed in the page announces the change of address first, whereas load() called by
    // the app gives no such notice. It is also the page's doing, so it does not appear in calls().
    fake->followLink("http://s/b.html");
    fake->finishLoad();
    EXPECT_TRUE(view->canGoBack());
    // Going back changes location() at once, without finishLoad(), and adds neither a "changing"
    // nor a "loaded" notice.
    view->back();
    EXPECT_EQ(view->location(), "http://s/a.html");
    EXPECT_TRUE(view->canGoForward());
    EXPECT_EQ(notices, (QStringList{"loaded", "changing http://s/b.html", "loaded"}));
    view->dispose();
    // After dispose() the view ignores calls: the reload is not recorded, and no view counts as
    // shown.
    view->reload();
    EXPECT_EQ(fake->calls(), (QStringList{"load http://s/a.html", "back", "dispose"}));
    EXPECT_EQ(f.webViews->shown(), nullptr);
}

} // namespace
