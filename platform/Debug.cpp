/*
 * Keeps each line in memory, then optionally echoes it to stderr as UTF-8.
 */
#include "platform/Debug.h"

#include <cstdio>

namespace platform {

void Debug::line(const QString& text) {
    lines_.append(text);
    if (toStandardError_) {
        const QByteArray bytes = text.toUtf8();
        std::fprintf(stderr, "%s\n", bytes.constData());
    }
}

} // namespace platform
