#pragma once
// What the fuzz targets share: one off-screen Qt application, made before the first input (the
// pages lay out text and decode pictures), Qt's own warnings about bad input kept quiet, and the
// input as bytes.

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

namespace fuzzing {

inline void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

inline void startApp() {
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv); // lives as long as the process
    (void)app;
}

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzzing

// Run once before the first input: the application, then what the target sets up for the whole
// run (a target that needs nothing more defines DUGBY_FUZZ_NO_SET_UP before including this).
namespace fuzzing {
void setUp();
}
#ifdef DUGBY_FUZZ_NO_SET_UP
void fuzzing::setUp() {}
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::startApp();
    fuzzing::setUp();
    return 0;
}
