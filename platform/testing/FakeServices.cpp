#include "platform/testing/FakeServices.h"

namespace platform::testing {

FakeServices::FakeServices(Settings s)
    : storage(std::make_shared<FakeStorage>(pending)),
      http(std::make_shared<FakeHttp>(pending)),
      links(std::make_shared<RecordingLinks>()),
      adverts(std::make_shared<RecordingAdverts>(s.advertsSupported)),
      lifeCycle(std::make_shared<FakeLifeCycle>()),
      webViews(std::make_shared<FakeWebViews>()),
      camera(std::make_shared<FakeCamera>(pending, false)),
      photoLibrary(std::make_shared<FakePhotoLibrary>(pending)),
      pictures(std::make_shared<FakePictures>(pending, http)),
      debug(std::make_shared<Debug>(false)),
      settings(std::make_shared<Settings>(std::move(s))),
      previous_(Services::current()) {
    Services::install({storage, http, links, adverts, lifeCycle, webViews, camera, photoLibrary, pictures,
                       debug, settings});
}

FakeServices::~FakeServices() {
    Services::install(previous_);
    // Completions never run hold what their requests captured (pages, panels, the services that
    // hold this queue): dropped here, they let all of it go.
    pending->clear();
}

} // namespace platform::testing
