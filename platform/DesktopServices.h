#pragma once
// Building and installing the real services of this desktop build.

#include "platform/Services.h"
#include "platform/Settings.h"

#include <QString>
#include <QStringList>

namespace platform {

struct DesktopOptions {
    QString appFolder;     // the shipped app/ files
    QString storageFolder; // the writable folder
    QString picturesFolder; // the photo library's folder; empty: its default one
    // A run without a window (off-screen or scripted): the photo library and the camera open no
    // dialogs and take their answers from the script.
    bool scripted = false;
    Settings settings = Settings::defaults();

    // From a command line: --app-folder DIR, --storage DIR, --photo-folder DIR and the server
    // options of Settings.
    // Without --app-folder: the app/ folder beside the binary, else the one in the source tree;
    // without --storage: the default storage folder under the user's data folder.
    static DesktopOptions fromArguments(const QStringList& arguments);
    // The storage folder alone, as fromArguments gives it; usable before the application object
    // exists once the application's name is set (the default folder is named after it).
    static QString storageFolderFromArguments(const QStringList& arguments);
};

// Builds every real service, installs them as Services::current() and returns them. They are
// uninstalled when the application object goes away, before Qt itself is torn down.
Services installDesktopServices(const DesktopOptions& options);

} // namespace platform
