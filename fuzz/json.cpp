// JSON as the standings service's answer is read, walked whole.
#define DUGBY_FUZZ_NO_SET_UP
#include "fuzz/Fuzzing.h"
#include "platform/Json.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

size_t walk(const QJsonValue& v) {
    // Each value counts 1, plus its key and text lengths and 1 for a nonzero number, so
    // {"a":[1,true]} gives 6. Recursion goes one call deeper per nesting level.
    size_t seen = 1;
    if (v.isArray())
        for (const auto& item : v.toArray())
            seen += walk(item);
    else if (v.isObject()) {
        const QJsonObject object = v.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            seen += it.key().size() + walk(it.value());
    }
    else
        seen += v.toString().size() + size_t(v.toDouble() != 0);
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzzing::bytes(data, size);
    // Input that yields no document is skipped; otherwise the root is wrapped as a value, the form
    // walk() takes.
    if (const auto doc = platform::parseJson(input))
        (void)walk(doc->isArray() ? QJsonValue(doc->array()) : QJsonValue(doc->object()));
    return 0;
}
