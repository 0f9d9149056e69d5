// The kept results of a pure reading of a text: handed out again for the same text and key
// only, the least recently used dropped first, and a result the reader does not keep read again.
#include "shell/KeptReadings.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Reader {
    shell::KeptReadings<std::optional<QString>, 2> kept;
    int reads = 0;
    std::optional<QString> get(const QString& text, const QString& key = {}) {
        return kept.get(
            text, key,
            [&]() -> std::optional<QString> {
                ++reads;
                if (text == u"bad")
                    return std::nullopt;
                return text + u'|' + key;
            },
            [](const std::optional<QString>& r) { return r.has_value(); });
    }
};

TEST(KeptReadings, SameTextAndKeyReadOnceOthersReadAnew) {
    Reader r;
    EXPECT_EQ(r.get("a"), "a|");
    EXPECT_EQ(r.get("a"), "a|");
    EXPECT_EQ(r.reads, 1);
    EXPECT_EQ(r.get("a", "ns"), "a|ns"); // the same text under another key
    EXPECT_EQ(r.get("b"), "b|");         // another text of the same length
    EXPECT_EQ(r.reads, 3);
}

TEST(KeptReadings, TheLeastRecentlyUsedGoesFirst) {
    Reader r;
    r.get("a");
    r.get("b");
    r.get("a"); // a is the most recently used now
    r.get("c"); // two kept: b goes
    EXPECT_EQ(r.reads, 3);
    r.get("a");
    r.get("c");
    EXPECT_EQ(r.reads, 3);
    r.get("b");
    EXPECT_EQ(r.reads, 4);
}

TEST(KeptReadings, AResultNotKeptIsReadAgainAndPushesNothingOut) {
    Reader r;
    r.get("a");
    r.get("b");
    EXPECT_EQ(r.get("bad"), std::nullopt);
    EXPECT_EQ(r.get("bad"), std::nullopt);
    EXPECT_EQ(r.reads, 4);
    r.get("a");
    r.get("b");
    EXPECT_EQ(r.reads, 4);
}

} // namespace
