#pragma once
// Every service as a test double, installed as Services::current() for the life of the object
// (the services installed before come back afterwards). One queue holds the completions of all
// of them: deliver() runs them, in the order they were queued.
//
//     platform::testing::FakeServices fakes;
//     fakes.storage->put(platform::Folder::App, "settings.xml", "...");
//     fakes.http->answer("http://127.0.0.1:8731/coords.xml", "...");
//     ... build the part ...
//     fakes.deliver();

#include "platform/Debug.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/testing/FakeHttp.h"
#include "platform/testing/FakeMedia.h"
#include "platform/testing/FakeStorage.h"
#include "platform/testing/FakeWebViews.h"
#include "platform/testing/Pending.h"
#include "platform/testing/Recording.h"

namespace platform::testing {

struct FakeServices {
    explicit FakeServices(Settings settings = Settings::defaults());
    ~FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    // Runs the waiting completions, those queued meanwhile included; returns how many ran.
    int deliver() { return pending->runAll(); }

    std::shared_ptr<Pending> pending = std::make_shared<Pending>();
    std::shared_ptr<FakeStorage> storage;
    std::shared_ptr<FakeHttp> http;
    std::shared_ptr<RecordingLinks> links;
    std::shared_ptr<RecordingAdverts> adverts;
    std::shared_ptr<FakeLifeCycle> lifeCycle;
    std::shared_ptr<FakeWebViews> webViews;
    std::shared_ptr<FakeCamera> camera;
    std::shared_ptr<FakePhotoLibrary> photoLibrary;
    std::shared_ptr<FakePictures> pictures;
    std::shared_ptr<Debug> debug;
    std::shared_ptr<Settings> settings;

private:
    Services previous_;
};

} // namespace platform::testing
