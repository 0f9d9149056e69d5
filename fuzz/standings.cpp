// The standings page's readers: the standings service's JSON and sportsData.xml's legend and marks.
#define DUGBY_FUZZ_NO_SET_UP
#include "fuzz/Fuzzing.h"
#include "feeds/standings/StandingsFeed.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzzing::bytes(data, size);
    if (const auto fill = feeds::standings::readStandingsFeed(input))
        (void)(fill->dateLine.size() + fill->cells.size());
    if (const auto legend = feeds::standings::readLegend(platform::decodeText(input)))
        (void)legend->marks.size();
    return 0;
}
