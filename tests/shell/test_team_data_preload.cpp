// A file parsed ahead on a thread of its own: a parse of exactly the text the file held takes
// that document, any other text (one asked first, or the file rewritten since it was read) is
// parsed as it stands, and a missing or malformed file changes nothing.
#include "shell/TeamData.h"
#include "tests/common/Cases.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using shell::TeamData;

namespace {

// A document naming its city; each case's cities are its own, so no document kept by an
// earlier parse stands in for one of this case.
QString withCity(const QString& city) { return "<team><Info><teamCity>" + city + "</teamCity></Info></team>"; }

void write(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

struct PreloadCase {
    const char* label;
    std::optional<QString> file;   // nothing: no file at the path
    bool before;                   // a text of the city Elsewhere parsed before the asked one
    std::optional<QString> after;  // the file's text once `before` was parsed, asked in place of `file`
    std::optional<QString> city;   // nothing: the asked text is no document
    friend void PrintTo(const PreloadCase& c, std::ostream* os) { *os << c.label; }
};

class Preload : public ::testing::TestWithParam<PreloadCase> {};

TEST_P(Preload, GivesTheDocumentOfTheTextAsked) {
    const PreloadCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("team.xml");
    if (c.file)
        write(path, *c.file);
    TeamData::preloadFile(path);
    if (c.before) {
        const auto other = TeamData::parse(withCity("Elsewhere") + "<!-- " + c.label + " -->");
        ASSERT_TRUE(other);
        EXPECT_EQ(other->text(u"Info/teamCity"), "Elsewhere");
    }
    if (c.after)
        write(path, *c.after);
    const QString asked = c.after ? *c.after : c.file.value_or(withCity(QString::fromLatin1(c.label)));
    const auto doc = TeamData::parse(asked);
    ASSERT_EQ(doc.has_value(), c.city.has_value());
    if (c.city) {
        EXPECT_EQ(doc->text(u"Info/teamCity"), *c.city);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TeamData, Preload,
    ::testing::Values(PreloadCase{"the file's own text", withCity("Flushing"), false, {}, "Flushing"},
                      PreloadCase{"another text asked first", withCity("Queens"), true, {},
                                  "Queens"},
                      PreloadCase{"the file rewritten after it was read", withCity("Shea"), true,
                                  withCity("Citi"), "Citi"},
                      PreloadCase{"no file", {}, false, {}, "no file"},
                      PreloadCase{"a malformed file", QString("<team><Info>"), false, {}, {}}),
    cases::ByLabel());

} // namespace
