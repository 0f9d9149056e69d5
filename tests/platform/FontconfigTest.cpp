// The app's font configuration against the machine's own. Qt sets up a font engine with a pattern
// that names the face's file and reads the match's rendering values: every face at every size
// gets the same file and values. Patterns without a file (the fallbacks Qt asks for when a face
// lacks a glyph, a family the machine does not have) get the same fonts in the same order. The
// configuration text keeps fontconfig's order of the conf.d files and puts its rule after the
// user's and the local ones.
#include "platform/Fontconfig.h"
#include "tests/common/Cases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts the same font queries to two fontconfig configurations, the machine's own and the app's,
// and compares the answers as text. configs() loads the pair once, and the match and sort tests
// share it. engineMatch() builds a query and returns the matched pattern, which engineValues()
// flattens to a string and frees; fallbacks() sorts instead of matching and returns family names.
// The ConfigText tests leave that pair alone: they write small files to a temporary directory and
// check what platform::fontconfigText() makes of them.
struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

struct Configs {
    Config system{FcInitLoadConfigAndFonts()};
    Config app{platform::makeAppFontconfig()};
};

// The local static is built on the first call and lives to the end of the program, so loading the
// machine's fonts is paid for once however many cases run. The FcConfig objects behind the const
// reference are shared, so a case that changed one would affect the cases after it.
const Configs& configs() {
    static const Configs c;
    return c;
}

// Qt's engine set-up: family, file, index and pixel size; substituted, defaulted and matched.
FcPattern* engineMatch(FcConfig* config, const char* family, const char* file, int index, double px,
                       std::size_t* families = nullptr) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(p, FC_FILE, reinterpret_cast<const FcChar8*>(file));
    FcPatternAddInteger(p, FC_INDEX, index);
    FcPatternAddDouble(p, FC_PIXEL_SIZE, px);
    // The order matters: the configuration's rules see the bare request first, then
    // FcDefaultSubstitute fills in properties that are still unset. Swapped, the rules would meet
    // default values as if the caller had asked for them.
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    // Counts after substitution and before matching, so the number is the length of the family
    // list the matcher has to work through. Ids run from 0 until a lookup fails: with three
    // families, ids 0, 1 and 2 match, id 3 does not, and the count is 3.
    if (families) {
        FcChar8* s = nullptr;
        *families = 0;
        while (FcPatternGetString(p, FC_FAMILY, int(*families), &s) == FcResultMatch) ++*families;
    }
    FcResult result;
    // The match is a new pattern that does not depend on p, so p can go at once. The caller owns
    // the result and must destroy it, directly or by passing it to engineValues().
    FcPattern* m = FcFontMatch(config, p, &result);
    FcPatternDestroy(p);
    return m;
}

// What decides the engine: the face, and the rendering values Qt reads (and the others a
// renderer could).
std::string engineValues(FcPattern* m) {
    // Takes ownership of m and destroys it before returning. A missing match becomes a text of its
    // own, so a face that one configuration matches and the other does not shows up as a
    // difference.
    if (!m) return "no match";
    std::string out;
    FcChar8* file = nullptr;
    // The string belongs to the pattern, so it is copied into out while m is still alive.
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) out += reinterpret_cast<const char*>(file);
    for (const char* name : {FC_INDEX, FC_HINT_STYLE, FC_RGBA, FC_LCD_FILTER}) {
        // A lookup that finds nothing leaves v alone, so -1 stands for an unset property. A
        // pattern without FC_RGBA gives " rgba=-1", which differs from one that sets it to 0.
        int v = -1;
        FcPatternGetInteger(m, name, 0, &v);
        out += std::string(" ") + name + "=" + std::to_string(v);
    }
    for (const char* name : {FC_HINTING, FC_AUTOHINT, FC_ANTIALIAS, FC_EMBOLDEN, FC_EMBEDDED_BITMAP}) {
        // 2 is neither FcFalse nor FcTrue, so an unset property stays distinct from one that is
        // set to false.
        FcBool v = 2;
        FcPatternGetBool(m, name, 0, &v);
        out += std::string(" ") + name + "=" + std::to_string(v);
    }
    FcPatternDestroy(m);
    return out;
}

struct SizeCase {
    const char* label;
    double px;
    // GoogleTest finds this by argument lookup and prints the label in its messages instead of the
    // raw bytes of the struct.
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.label; }
};

class EngineSetUp : public ::testing::TestWithParam<SizeCase> {};

// Uses EXPECT inside the loop, so one run reports each face that differs, with its family and
// path, instead of stopping at the first.
TEST_P(EngineSetUp, EveryFaceGetsTheSystemsFileAndRenderingValues) {
    const Configs& c = configs();
    ASSERT_TRUE(c.system);
    ASSERT_TRUE(c.app) << "the app's configuration could not be made from the system's";
    // An empty pattern restricts nothing, so the listing covers the fonts of the system
    // configuration; the object set limits what is returned to the three properties the query
    // needs.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(c.system.get(), all, os);
    ASSERT_TRUE(fonts);
    // Without a font the loop would not run and the test would pass having compared nothing.
    ASSERT_GT(fonts->nfont, 0);
    for (int i = 0; i < fonts->nfont; ++i) {
        // Both pointers lead into the font set, so the set must outlive the loop body that uses
        // them.
        FcChar8 *family = nullptr, *file = nullptr;
        int index = 0;
        FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family);
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file);
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        const auto* fam = reinterpret_cast<const char*>(family);
        const auto* path = reinterpret_cast<const char*>(file);
        EXPECT_EQ(engineValues(engineMatch(c.app.get(), fam, path, index, GetParam().px)),
                  engineValues(engineMatch(c.system.get(), fam, path, index, GetParam().px)))
            << fam << " " << path;
    }
    FcFontSetDestroy(fonts);
    FcObjectSetDestroy(os);
    FcPatternDestroy(all);
}

// Small sizes meet the rules for small type (unhinting below 7.5 or 8 pixels), the rest the
// sizes the pages use at both scales.
INSTANTIATE_TEST_SUITE_P(Sizes, EngineSetUp,
                         ::testing::Values(SizeCase{"px5", 5}, SizeCase{"px7", 7}, SizeCase{"px7_5", 7.5},
                                           SizeCase{"px8", 8}, SizeCase{"px13", 13}, SizeCase{"px14", 14},
                                           SizeCase{"px22", 22}, SizeCase{"px42", 42}, SizeCase{"px84", 84},
                                           SizeCase{"px200", 200}),
                         cases::ByLabel{});

// Runs the same query on both configurations and compares how many families substitution leaves in
// it. The face is looked up first because the query has to name a real file.
TEST(EngineSetUpCost, TheAppsPatternKeepsOneFamilyWhereTheSystemsGrowsALongList) {
    const Configs& c = configs();
    ASSERT_TRUE(c.app);
    FcPattern* roboto = FcPatternCreate();
    FcPatternAddString(roboto, FC_FAMILY, reinterpret_cast<const FcChar8*>("Roboto"));
    FcResult result;
    FcPattern* face = FcFontMatch(c.system.get(), roboto, &result);
    FcPatternDestroy(roboto);
    ASSERT_TRUE(face);
    FcChar8* file = nullptr;
    ASSERT_EQ(FcPatternGetString(face, FC_FILE, 0, &file), FcResultMatch);
    std::size_t appFamilies = 0, systemFamilies = 0;
    const char* path = reinterpret_cast<const char*>(file);
    FcPatternDestroy(engineMatch(c.app.get(), "Roboto", path, 0, 14, &appFamilies));
    FcPatternDestroy(engineMatch(c.system.get(), "Roboto", path, 0, 14, &systemFamilies));
    // path points into face, so face may only be destroyed after both queries have used it.
    FcPatternDestroy(face);
    EXPECT_EQ(appFamilies, 1u);
    // Guards the check above: if the system's rules added no family either, a count of 1 for the
    // app would show no difference between the two.
    EXPECT_GT(systemFamilies, 1u);
}

// Qt's fallbacks for a family: family, slant, a language (the script's, or the default one),
// a generic family for a style hint; substituted, defaulted and sorted untrimmed; the first of
// each family in order.
std::vector<std::string> fallbacks(FcConfig* config, const char* family, bool italic, const char* lang,
                                   const char* hint) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // An empty lang adds nothing here and leaves the language to the library's own defaults. The
    // pattern keeps its own copy of the set, so ls is destroyed straight away.
    if (*lang) {
        FcLangSet* ls = FcLangSetCreate();
        FcLangSetAdd(ls, reinterpret_cast<const FcChar8*>(lang));
        FcPatternAddLangSet(p, FC_LANG, ls);
        FcLangSetDestroy(ls);
    }
    if (*hint) {
        FcValue v;
        v.type = FcTypeString;
        v.u.s = reinterpret_cast<const FcChar8*>(hint);
        // The hint is appended after the requested family and bound weakly, so it counts for less
        // than a family asked for by name. For the condensed case with a hint the list starts as
        // "Roboto Condensed", then a weak "sans-serif".
        FcPatternAddWeak(p, FC_FAMILY, v, FcTrue);
    }
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    // FcFalse turns trimming off, so fonts that add no new characters stay in the list, and the
    // null pointer means the combined character set is not wanted.
    FcFontSet* set = FcFontSort(config, p, FcFalse, nullptr, &result);
    FcPatternDestroy(p);
    std::vector<std::string> out;
    // A failed sort gives a null set; the loop is then skipped and the result is empty, which the
    // test reports as a failure.
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* f = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &f) != FcResultMatch) continue;
        // Folding the case makes spellings such as "Roboto" and "roboto" one family. The copy also
        // outlives the font set, which is destroyed before the names are returned.
        const std::string name = QString::fromUtf8(reinterpret_cast<const char*>(f)).toCaseFolded().toStdString();
        // Keeps the place of the first occurrence: faces of families A, B, A, C give A, B, C. A
        // set would lose the order that the test compares.
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    if (set) FcFontSetDestroy(set);
    return out;
}

// An empty lang or hint means that fallbacks() leaves that part out of the query; neither may be
// null, since both are dereferenced there.
struct FallbackCase {
    const char* label;
    const char* family;
    bool italic;
    const char* lang;
    const char* hint;
    friend void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.label; }
};

class Fallbacks : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(Fallbacks, AreTheSystemsInItsOrder) {
    const FallbackCase& f = GetParam();
    const Configs& c = configs();
    ASSERT_TRUE(c.app);
    const auto app = fallbacks(c.app.get(), f.family, f.italic, f.lang, f.hint);
    // Two empty lists would compare equal, so the app's list has to hold something before the
    // comparison means anything.
    EXPECT_FALSE(app.empty());
    EXPECT_EQ(app, fallbacks(c.system.get(), f.family, f.italic, f.lang, f.hint));
}

INSTANTIATE_TEST_SUITE_P(
    Families, Fallbacks,
    ::testing::Values(FallbackCase{"RobotoDefaultLanguage", "Roboto", false, "", ""},
                      FallbackCase{"RobotoItalic", "Roboto", true, "", ""},
                      FallbackCase{"RobotoArabic", "Roboto", false, "ar", ""},
                      FallbackCase{"RobotoHebrew", "Roboto", false, "he", ""},
                      FallbackCase{"RobotoJapanese", "Roboto", false, "ja", ""},
                      FallbackCase{"RobotoChinese", "Roboto", false, "zh-cn", ""},
                      FallbackCase{"RobotoKorean", "Roboto", false, "ko", ""},
                      FallbackCase{"RobotoThai", "Roboto", false, "th", ""},
                      FallbackCase{"RobotoHindi", "Roboto", false, "hi", ""},
                      FallbackCase{"RobotoGreek", "Roboto", false, "el", ""},
                      FallbackCase{"RobotoArmenian", "Roboto", false, "hy", ""},
                      FallbackCase{"RobotoCondensedRussian", "Roboto Condensed", false, "ru", ""},
                      FallbackCase{"RobotoCondensedSansSerifHint", "Roboto Condensed", false, "", "sans-serif"},
                      FallbackCase{"MissingFamily", "Helvetica", false, "", ""},
                      FallbackCase{"MissingFamilySerifHint", "No Such Face", false, "", "serif"},
                      FallbackCase{"GenericSansSerif", "sans-serif", false, "", ""},
                      FallbackCase{"GenericMonospace", "monospace", false, "", ""}),
    cases::ByLabel{});

// The configuration text over a made-up system configuration.
class ConfigText : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so each starts with an empty directory,
    // which is removed when the object goes.
    QTemporaryDir dir;
    QString file(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        // Creates missing parent folders, so a name such as "conf.d/10-a.conf" works without
        // preparing conf.d first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // f is closed as it goes out of scope here, which flushes the text to disk before the
        // caller hands the path on.
        return path;
    }
    QString confDir() const { return dir.filePath(QStringLiteral("conf.d")); }
};

TEST_F(ConfigText, IncludesTheConfFilesInFontconfigsOrderWithTheRuleAfterTheLocalOnes) {
    const QByteArray empty = "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    // Written out of order on purpose. Names compare as text, not as numbers, so "7-late.conf"
    // belongs after "60-latin.conf". The last three must be left out: two do not start with a
    // digit and one does not end in ".conf".
    for (const char* name : {"60-latin.conf", "10-hinting.conf", "51-local.conf", "52-after.conf", "49-sansserif.conf",
                             "50-user.conf", "7-late.conf", "README", "x-not-numbered.conf", "30-a.conf.bak"})
        file(QStringLiteral("conf.d/") + name, empty);
    const QString top = file(QStringLiteral("fonts.conf"),
                             "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>/usr/share/fonts</dir>\n"
                             "<include ignore_missing=\"yes\">conf.d</include>\n"
                             "<cachedir>/var/cache/fontconfig</cachedir>\n</fontconfig>\n");
    const QByteArray text = platform::fontconfigText(top, confDir());
    ASSERT_FALSE(text.isEmpty());
    std::vector<qsizetype> at;
    // Lists the pieces in the order they must appear. The directory and cache entries frame the
    // rest, so the text around the original include must keep its place, and the rule must fall
    // between 51-local.conf and 52-after.conf.
    for (const char* name :
         {"<dir>/usr/share/fonts</dir>", "10-hinting.conf", "49-sansserif.conf", "50-user.conf", "51-local.conf",
          "<test name=\"file\"", "52-after.conf", "60-latin.conf", "7-late.conf", "<cachedir>"})
        at.push_back(text.indexOf(name));
    for (std::size_t i = 0; i < at.size(); ++i) {
        // indexOf gives -1 for a missing piece, so this catches absence and the next check catches
        // wrong order.
        EXPECT_GE(at[i], 0) << i;
        if (i) {
            EXPECT_GT(at[i], at[i - 1]) << i;
        }
    }
    // The seven numbered files account for the whole count, so the original include of conf.d must
    // not remain beside them.
    EXPECT_EQ(text.count("<include"), 7);
    EXPECT_FALSE(text.contains("README"));
    EXPECT_FALSE(text.contains("x-not-numbered"));
    EXPECT_FALSE(text.contains(".bak"));
    // Searching the text cannot show that it is well formed, so fontconfig itself parses it into a
    // fresh configuration.
    Config parsed(FcConfigCreate());
    EXPECT_TRUE(FcConfigParseAndLoadFromMemory(parsed.get(), reinterpret_cast<const FcChar8*>(text.constData()), FcTrue));
}

struct FormCase {
    const char* label;
    const char* top; // null: no such file
    friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.label; }
};

// Adds the parameter through WithParamInterface because ConfigText already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class ConfigTextForm : public ConfigText, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ConfigTextForm, IsEmptyForAFileOfAnotherForm) {
    // With a usable file in conf.d, an empty result has to come from the form of the top file and
    // not from an empty directory.
    file(QStringLiteral("conf.d/10-a.conf"), "<fontconfig></fontconfig>");
    const QString top = GetParam().top ? file(QStringLiteral("fonts.conf"), GetParam().top) : dir.filePath("none.conf");
    EXPECT_TRUE(platform::fontconfigText(top, confDir()).isEmpty());
}

// The include of conf.d has to be there and be the sole include: a second one beside it is enough
// to get an empty text.
INSTANTIATE_TEST_SUITE_P(
    Forms, ConfigTextForm,
    ::testing::Values(FormCase{"NoFile", nullptr},
                      FormCase{"NoConfDirInclude", "<fontconfig><dir>/usr/share/fonts</dir></fontconfig>"},
                      FormCase{"AnotherIncludeBeside",
                               "<fontconfig><include>conf.d</include><include>local.conf</include></fontconfig>"},
                      FormCase{"OnlyAnotherInclude", "<fontconfig><include>other.d</include></fontconfig>"}),
    cases::ByLabel{});

} // namespace
