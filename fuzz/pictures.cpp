// Pictures as a downloaded or handed-over image is decoded (every format the app's Qt reads).
#define DUGBY_FUZZ_NO_SET_UP
#include "fuzz/Fuzzing.h"
#include "platform/DesktopPictures.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QImage image = platform::DesktopPictures::decode(fuzzing::bytes(data, size));
    if (!image.isNull())
        (void)image.pixel(image.width() - 1, image.height() - 1);
    return 0;
}
