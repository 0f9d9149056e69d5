// The schedule page's readers on a built page: the input is stored as the team data file and as
// the positions file, the page is built as root frame 3 builds it (seven calendars, the month
// strip, the month bar, the title) and every read completes and fills.
#include "fuzz/Fuzzing.h"
#include "platform/testing/FakeServices.h"
#include "schedule/Classes.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"

namespace {
stage::Runtime* runtime = nullptr; // one for the whole run: the art is read once
}

void fuzzing::setUp() {
    runtime = new stage::Runtime;
    runtime->symbols().loadArt(QStringLiteral(":/art"));
    schedule::registerClasses(runtime->symbols());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzzing::bytes(data, size);
    platform::testing::FakeServices fakes;
    fakes.storage->put(platform::Folder::Storage, QStringLiteral("data/currentMLB.xml"), input);
    fakes.storage->put(platform::Folder::Storage, QStringLiteral("data/coords.xml"), input);
    auto page = runtime->symbols().create(QStringLiteral("mcTEAMmainLAD_7"));
    if (!page)
        return 0;
    runtime->stage().addChild(page);
    fakes.deliver();
    runtime->advanceFrames(2);
    runtime->stage().removeChild(page.get());
    return 0;
}
