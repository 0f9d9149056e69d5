#include "platform/Fontconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// After the user's and the local configuration (50-user, 51-local), before the preference
// lists of the generic families: a pattern that names its face's file keeps its first family.
constexpr char kBeforeFile[] = "52";
constexpr char kFileNamedRule[] =
    "<match target=\"pattern\">"
    "<test name=\"file\" compare=\"not_eq\"><string></string></test>"
    "<edit name=\"family\" mode=\"assign_replace\" binding=\"strong\"><name>family</name></edit>"
    "</match>\n";

QByteArray escaped(const QString& path) { return path.toHtmlEscaped().toUtf8(); }

// The files fontconfig reads from a conf.d folder, in its order: names that begin with a digit
// and end in ".conf", sorted byte by byte.
QList<QByteArray> confFiles(const QString& dir) {
    QList<QByteArray> names;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const QByteArray n = QFile::encodeName(name);
        if (n.size() > 5 && n[0] >= '0' && n[0] <= '9' && n.endsWith(".conf")) names.push_back(n);
    }
    std::sort(names.begin(), names.end(), [](const QByteArray& a, const QByteArray& b) {
        return std::strcmp(a.constData(), b.constData()) < 0;
    });
    return names;
}

QString fromFc(FcChar8* s) {
    if (!s) return {};
    const QString text = QFile::decodeName(reinterpret_cast<const char*>(s));
    FcStrFree(s);
    return text;
}

} // namespace

QByteArray fontconfigText(const QString& systemFile, const QString& confDir) {
    QFile file(systemFile);
    if (confDir.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = file.readAll();
    // One include, of the conf.d folder: anything else could be relative to the file, or in an
    // order this does not keep.
    static const QRegularExpression include(QStringLiteral("<include(\\s[^>]*)?>\\s*conf\\.d/?\\s*</include>"));
    const QString t = QString::fromUtf8(text);
    const auto m = include.match(t);
    if (!m.hasMatch() || t.count(QStringLiteral("<include")) != 1) return {};

    QByteArray files;
    bool ruled = false;
    for (const QByteArray& name : confFiles(confDir)) {
        if (!ruled && std::strcmp(name.constData(), kBeforeFile) >= 0) {
            files += kFileNamedRule;
            ruled = true;
        }
        files += "<include ignore_missing=\"yes\">" + escaped(QDir(confDir).filePath(QFile::decodeName(name))) +
                 "</include>\n";
    }
    if (!ruled) files += kFileNamedRule;
    return (t.left(m.capturedStart()) + QString::fromUtf8(files) + t.mid(m.capturedEnd())).toUtf8();
}

FcConfig* makeAppFontconfig() {
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    // Named through the new configuration: asking through the current one would load it.
    const QString systemFile = fromFc(FcConfigGetFilename(config, nullptr));
    const QString confDir = fromFc(FcConfigGetFilename(config, reinterpret_cast<const FcChar8*>("conf.d")));
    const QByteArray text = fontconfigText(systemFile, confDir);
    if (text.isEmpty() || !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.constData()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

void startFontconfig() {
    if (FcConfig* config = makeAppFontconfig()) {
        FcConfigSetCurrent(config); // takes its own reference
        FcConfigDestroy(config);
    }
    FcInit();
}

} // namespace platform
