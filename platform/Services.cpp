#include "platform/Services.h"
#include "platform/Adverts.h"
#include "platform/Camera.h"
#include "platform/Debug.h"
#include "platform/DesktopCamera.h"
#include "platform/DesktopHttp.h"
#include "platform/DesktopPhotoLibrary.h"
#include "platform/DesktopPictures.h"
#include "platform/DesktopServices.h"
#include "platform/DesktopStorage.h"
#include "platform/DesktopWebViews.h"
#include "platform/Http.h"
#include "platform/LifeCycle.h"
#include "platform/Links.h"
#include "platform/PhotoLibrary.h"
#include "platform/Pictures.h"
#include "platform/Settings.h"
#include "platform/Storage.h"
#include "platform/WebViews.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
Services& registry() {
    static Services services;
    return services;
}
} // namespace

Services& Services::current() { return registry(); }
void Services::install(Services s) { registry() = std::move(s); }

namespace {

// The folder options as given (empty where not given).
DesktopOptions folderOptions(const QStringList& args) {
    DesktopOptions o;
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--app-folder")
            o.appFolder = args[++i];
        else if (args[i] == "--storage")
            o.storageFolder = args[++i];
        else if (args[i] == "--photo-folder")
            o.picturesFolder = args[++i];
    }
    for (const QString& a : args) {
        if (a.startsWith("--app-folder="))
            o.appFolder = a.mid(13);
        else if (a.startsWith("--storage="))
            o.storageFolder = a.mid(10);
        else if (a.startsWith("--photo-folder="))
            o.picturesFolder = a.mid(15);
    }
    if (o.storageFolder.isEmpty())
        o.storageFolder = DesktopStorage::defaultStorageFolder();
    return o;
}

} // namespace

DesktopOptions DesktopOptions::fromArguments(const QStringList& args) {
    DesktopOptions o = folderOptions(args);
    if (o.appFolder.isEmpty()) {
        const QString beside = QCoreApplication::applicationDirPath() + "/app";
        o.appFolder = QFileInfo(beside + "/settings.xml").isFile() ? beside : QStringLiteral(DUGBY_SOURCE_APP_FOLDER);
    }
    o.settings.applyArguments(args);
    return o;
}

QString DesktopOptions::storageFolderFromArguments(const QStringList& args) { return folderOptions(args).storageFolder; }

Services installDesktopServices(const DesktopOptions& options) {
    Services s;
    s.settings = std::make_shared<Settings>(options.settings);
    s.storage = std::make_shared<DesktopStorage>(options.appFolder, options.storageFolder);
    s.http = std::make_shared<DesktopHttp>();
    s.links = std::make_shared<DesktopLinks>();
    s.adverts = std::make_shared<DesktopAdverts>(options.settings.advertsSupported);
    s.lifeCycle = std::make_shared<DesktopLifeCycle>();
    s.webViews = std::make_shared<DesktopWebViews>();
    s.camera = std::make_shared<DesktopCamera>(options.scripted);
    s.photoLibrary = std::make_shared<DesktopPhotoLibrary>(options.picturesFolder, options.scripted);
    s.pictures = std::make_shared<DesktopPictures>(s.http);
    s.debug = std::make_shared<Debug>(true);
    Services::install(s);
    // The services hold Qt objects (the network manager, web views, thread pools) that must go
    // before the application object does.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        qAddPostRoutine([] {
            // Completions still queued at the end hold services (a read's completion may hold the
            // last reference to the HTTP service). Qt would delete them under its event queue's
            // lock, where a service's own teardown, which touches that queue, would wait for
            // ever; deleting them here, before the services go, takes them out of harm's way.
            QCoreApplication::removePostedEvents(nullptr);
            Services::install({});
        });
    }
    return s;
}

} // namespace platform
