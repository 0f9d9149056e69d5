#include "platform/Http.h"

namespace platform {

qint64 Http::sizeLimit(Kind kind) {
    constexpr qint64 KiB = 1024, MiB = 1024 * KiB;
    switch (kind) {
    case Kind::TeamData: return 2 * MiB;      // a whole season is some 40 KiB
    case Kind::Positions: return 16 * KiB;    // one element
    case Kind::Configuration: return 256 * KiB;
    case Kind::Feed: return 4 * MiB;          // RSS, scores, standings, weather
    case Kind::Picture: return 8 * MiB;
    }
    return 0;
}

} // namespace platform
