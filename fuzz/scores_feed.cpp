// The scores page's readers: the scores feed and each item's game line taken apart.
#define DUGBY_FUZZ_NO_SET_UP
#include "fuzz/Fuzzing.h"
#include "feeds/scores/GameLine.h"
#include "feeds/scores/ScoresFeed.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = platform::decodeText(fuzzing::bytes(data, size));
    if (const auto feed = feeds::scores::readScoresFeed(text))
        for (const auto& item : feed->items)
            (void)feeds::scores::splitGameLine(item.title);
    // Any text as a game line too: the splitting cuts by positions found in it.
    (void)feeds::scores::splitGameLine(text.left(200));
    return 0;
}
