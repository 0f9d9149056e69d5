// The stamps and the photo page's label clip fill themselves from the stored team data file.
#include "booth_harness.h"

#include "photo/CameraAction.h"
#include "photo/Stamps.h"

using boothtest::Booth;
using photo::funStuff_110;

namespace {

// Returns a borrowed pointer: the stamp owns the field, so the booth must outlive the result.
const stage::TextField* cityLine(const funStuff_110& booth, funStuff_110::Stamp s) {
    return booth.stamp(s)->child<stage::TextField>(QStringLiteral("cityNamePhoto")).get();
}

constexpr std::array kStamps = {funStuff_110::Stamp::Mc, funStuff_110::Stamp::McPor, funStuff_110::Stamp::LAL,
                                funStuff_110::Stamp::LALpor};

// One stored file and the look it should give all four stamps. The name also becomes the test's
// suffix, so it has to be unique and made of letters, digits or underscores.
struct FillCase {
    const char* name;
    // Found by GoogleTest through the argument's type; a failure then prints the case name and not
    // the bytes of the struct.
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
    std::optional<QByteArray> file; // none: no stored file
    QString city;
    quint32 colour;
};

class StampFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(StampFill, EveryStampTakesTheCityAndTheAwayColourWhileHidden) {
    const FillCase& c = GetParam();
    Booth b;
    // The file has to be settled before build(), after which the stamps are expected to be filled.
    // A new Booth already holds team data, as the last test's New York shows, so the case without
    // a file must remove it.
    if (c.file)
        b.fakes.storage->put(platform::Folder::Storage, "data/currentMLB.xml", *c.file);
    else
        b.fakes.storage->remove(platform::Folder::Storage, "data/currentMLB.xml");
    funStuff_110& booth = b.build();
    for (auto s : kStamps) {
        const stage::TextField* line = cityLine(booth, s);
        ASSERT_TRUE(line);
        EXPECT_FALSE(booth.stamp(s)->visible());
        EXPECT_EQ(line->text(), c.city);
        EXPECT_EQ(line->textColor(), c.colour);
    }
}

// The decimal 16711680 is 255 x 65536, so it gives 0xff0000. A colour starting with # is not read
// as a number and gives 0. City and colour are set separately: without a teamCity the line becomes
// empty but still turns 0x0000ff. An absent or malformed file changes neither, leaving "Your City"
// in 0xff5910.
INSTANTIATE_TEST_SUITE_P(
    Cases, StampFill,
    ::testing::Values(FillCase{"HexadecimalColour", boothtest::teamData("San Diego", "0x2F241D"), "San Diego", 0x2f241d},
                      FillCase{"DecimalColour", boothtest::teamData("Miami", "16711680"), "Miami", 0xff0000},
                      FillCase{"HashSignGivesBlack", boothtest::teamData("Miami", "#2F241D"), "Miami", 0x000000},
                      FillCase{"NoCityStillColours",
                               QByteArray("<team><Info><awayColor>0x0000FF</awayColor></Info></team>"), "", 0x0000ff},
                      // The designed look stays.
                      FillCase{"NoFile", std::nullopt, "Your City", 0xff5910},
                      FillCase{"NotXml", QByteArray("<team><Info>"), "Your City", 0xff5910}),
    [](const auto& info) { return std::string(info.param.name); });

// The label clip is created on its own, without the booth page, so the colours seen here come from
// its own read of the file.
TEST(CameraActionLabels, TakeTheAwayColourAndKeepTheirTexts) {
    for (const auto& [colour, want] : {std::pair{"0x336699", 0x336699u}, std::pair{"#336699", 0x000000u}}) {
        Booth b;
        b.fakes.storage->put(platform::Folder::Storage, "data/currentMLB.xml", boothtest::teamData("Denver", colour));
        auto label = b.runtime.symbols().createAs<photo::CameraAction_109>(photo::CameraAction_109::kSymbol);
        ASSERT_TRUE(label);
        // Both texts are taken before the delivery that completes the read. Comparing them
        // afterwards proves that the team data changes the colour alone and that Denver does not
        // replace the cityName text.
        const QString resetText = label->child<stage::TextField>(QStringLiteral("reset"))->text();
        const QString titleText = label->child<stage::TextField>(QStringLiteral("cityName"))->text();
        b.fakes.deliver();
        for (const char* name : {"reset", "cityName"})
            EXPECT_EQ(label->child<stage::TextField>(QString::fromLatin1(name))->textColor(), want) << colour << " " << name;
        EXPECT_EQ(label->child<stage::TextField>(QStringLiteral("reset"))->text(), resetText);
        EXPECT_EQ(label->child<stage::TextField>(QStringLiteral("cityName"))->text(), titleText);
    }
}

// Creates the page directly through the symbols, since build() would already have completed the
// read and hidden the designed state. The same field is looked at before and after deliver().
TEST(StampFill, UntilTheReadCompletesTheCityLineIsAsDesigned) {
    Booth b;
    const auto booth = b.runtime.symbols().createAs<funStuff_110>(funStuff_110::kSymbol);
    ASSERT_TRUE(booth);
    EXPECT_EQ(cityLine(*booth, funStuff_110::Stamp::Mc)->text(), "Your City");
    b.fakes.deliver();
    EXPECT_EQ(cityLine(*booth, funStuff_110::Stamp::Mc)->text(), "New York");
}

} // namespace
