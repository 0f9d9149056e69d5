#pragma once
// The "services" entry of a scripted run's dump, from the installed services and the stage
// runtime: {"links": [address...], "banner": {"created", "visible"}, "interstitial": {"loads",
// "shows"}, "webView": null | {"url", "rect": [x, y, w, h]} (stage units), "photoLibrary": {"added":
// [file...] in order, "browsing"}, "camera": {"supported", "capturing"}, "displayRate",
// "gestureMode", "debug": [line...]}. An entry whose service or runtime is missing is null.

#include <QJsonObject>

namespace platform {

QJsonObject dumpServices();

} // namespace platform
