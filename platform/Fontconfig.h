#pragma once
// Fontconfig's configuration for the app: the machine's own, with one rule more.
//
// Qt sets up each font engine with a pattern that names the face's file, and reads only the
// rendering values of the match (hinting, antialiasing, subpixel order, lcd filter). The
// system's rules give every pattern with no generic family "sans-serif", and the generic
// families' preference lists then grow its family list to about 90 names, which every later
// rule and the match compare against: about 1.4 million instructions an engine, most of it for
// a list that cannot change the face (the file names it) nor its rendering values. The app's
// configuration is the system's, its conf.d files read one by one in fontconfig's own order,
// with a rule after the user's and the local files that keeps a file-named pattern's first
// family only. Everything else (the fonts, the caches, the rendering rules, the user's own
// configuration, and every pattern without a file, so the fallbacks for missing glyphs) is as
// the system's configuration gives it.

#include <QByteArray>
#include <QString>

typedef struct _FcConfig FcConfig;

namespace platform {

// The app's configuration text for the system configuration file `systemFile`, whose conf.d
// folder is `confDir`; empty when the file is not the expected form (one include, of conf.d).
QByteArray fontconfigText(const QString& systemFile, const QString& confDir);

// The app's configuration, built with its fonts; null when it cannot be made. The caller owns
// it (FcConfigDestroy).
FcConfig* makeAppFontconfig();

// Starts fontconfig with the app's configuration as its current one, or the system's where the
// app's cannot be made. Safe to call from any thread before or while Qt starts fontconfig:
// either configuration gives the same results.
void startFontconfig();

} // namespace platform
