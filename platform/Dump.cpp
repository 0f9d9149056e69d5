/*
 * Gathers the state of the installed services and the stage runtime into one JSON object. Each
 * service pointer is tested before use, and its key is written either way, so a reader finds the
 * same top-level keys in every dump.
 */
#include "platform/Dump.h"
#include "platform/Adverts.h"
#include "platform/Camera.h"
#include "platform/Debug.h"
#include "platform/Links.h"
#include "platform/PhotoLibrary.h"
#include "platform/Services.h"
#include "platform/WebViews.h"

#include "stage/Clock.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

#include <QJsonArray>

namespace platform {

QJsonObject dumpServices() {
    const Services& s = Services::current();
    QJsonObject out;
    // Null says that there is no service; an empty array says that the service is there and has
    // opened nothing. Both branches are wrapped as QJsonValue to give the conditional one type.
    out["links"] = s.links ? QJsonValue(QJsonArray::fromStringList(s.links->opened())) : QJsonValue();
    if (s.adverts) {
        out["banner"] = QJsonObject{{"created", s.adverts->bannerCreated()}, {"visible", s.adverts->bannerVisible()}};
        out["interstitial"] = QJsonObject{{"loads", s.adverts->interstitialLoads()},
                                          {"shows", s.adverts->interstitialShows()}};
    } else {
        out["banner"] = QJsonValue();
        out["interstitial"] = QJsonValue();
    }
    // Stays null both without the service and when no view is shown. A view that has no page to
    // name, such as a failing desktop one, still gives an object, with an empty url.
    QJsonValue webView;
    if (s.webViews) {
        if (const auto view = s.webViews->shown()) {
            const QRectF r = view->viewPort();
            webView = QJsonObject{{"url", view->location()},
                                  {"rect", QJsonArray{r.x(), r.y(), r.width(), r.height()}}};
        }
    }
    out["webView"] = webView;
    out["photoLibrary"] = s.photoLibrary ? QJsonValue(QJsonObject{{"added", QJsonArray::fromStringList(s.photoLibrary->addedPaths())},
                                                                  {"browsing", s.photoLibrary->browsing()}})
                                         : QJsonValue();
    out["camera"] = s.camera ? QJsonValue(QJsonObject{{"supported", s.camera->supported()}, {"capturing", s.camera->capturing()}})
                             : QJsonValue();
    // The runtime is asked for only once it is known to exist, as a dump can be taken without one.
    if (stage::Runtime::exists()) {
        stage::Runtime& rt = stage::Runtime::current();
        out["displayRate"] = rt.clock().frameRate();
        out["gestureMode"] = rt.stage().gestureMode();
    } else {
        out["displayRate"] = QJsonValue();
        out["gestureMode"] = QJsonValue();
    }
    out["debug"] = s.debug ? QJsonValue(QJsonArray::fromStringList(s.debug->lines())) : QJsonValue();
    return out;
}

} // namespace platform
