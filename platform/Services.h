#pragma once
// The services that stand for the phone, reached by every part through Services::current().
// The app installs the real ones; a test installs doubles.

#include <memory>

namespace platform {

class Storage;
class Http;
class Links;
class Adverts;
class LifeCycle;
class WebViews;
class Camera;
class PhotoLibrary;
class Pictures;
class Debug;
struct Settings;

struct Services {
    std::shared_ptr<Storage> storage;
    std::shared_ptr<Http> http;
    std::shared_ptr<Links> links;
    std::shared_ptr<Adverts> adverts;
    std::shared_ptr<LifeCycle> lifeCycle;
    std::shared_ptr<WebViews> webViews;
    std::shared_ptr<Camera> camera;
    std::shared_ptr<PhotoLibrary> photoLibrary;
    std::shared_ptr<Pictures> pictures;
    std::shared_ptr<Debug> debug;
    std::shared_ptr<Settings> settings;

    static Services& current();
    static void install(Services s);
};

} // namespace platform
