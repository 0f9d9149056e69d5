// The promotions page's reader: the one promotions file.
#define DUGBY_FUZZ_NO_SET_UP
#include "fuzz/Fuzzing.h"
#include "feeds/promos/Promotions.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)feeds::readPromotions(platform::decodeText(fuzzing::bytes(data, size)));
    return 0;
}
