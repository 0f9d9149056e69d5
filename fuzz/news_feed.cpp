// The news page's readers: a news feed's items and a news configuration's feeds.
#define DUGBY_FUZZ_NO_SET_UP
#include "fuzz/Fuzzing.h"
#include "feeds/news/FeedItems.h"
#include "feeds/news/NewsConfiguration.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = platform::decodeText(fuzzing::bytes(data, size));
    if (const auto items = feeds::parseFeed(text))
        for (const auto& item : *items)
            (void)(item.title.size() + item.url.size());
    if (const auto config = platform::XmlDocument::parseNodeTree(text))
        (void)feeds::readNewsConfiguration(*config);
    return 0;
}
