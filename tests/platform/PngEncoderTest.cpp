// The photo library's PNG encoder: what it writes decodes to the very pixels drawn, whatever the
// picture's size and however many bands it is compressed in.
#include "platform/PngEncoder.h"

#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Noise over a gradient: no two rows alike, so every filtered byte and band seam matters.
QImage picture(int w, int h, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator noise(quint32(w * 31 + h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 255) / std::max(1, w - 1), int(noise.bounded(256)), (y * 7) % 256));
    return image.convertToFormat(format);
}

struct PngCase {
    const char* name;
    int w, h, bands;
    QImage::Format format;
    friend void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }
};

class PngEncoder : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngEncoder, DecodesToThePixelsDrawn) {
    const PngCase& c = GetParam();
    const QImage in = picture(c.w, c.h, c.format);
    const QByteArray png = platform::encodePng(in, c.bands);
    ASSERT_FALSE(png.isEmpty());
    QImage out;
    ASSERT_TRUE(out.loadFromData(png, "PNG"));
    ASSERT_EQ(out.size(), in.size());
    EXPECT_FALSE(out.hasAlphaChannel());
    const QImage want = in.convertToFormat(QImage::Format_RGB32);
    const QImage got = out.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < c.h; ++y)
        ASSERT_EQ(0, memcmp(want.constScanLine(y), got.constScanLine(y), size_t(4 * c.w))) << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PngEncoder,
    ::testing::Values(PngCase{"OnePixel", 1, 1, 4, QImage::Format_RGB32},
                      PngCase{"MoreBandsThanRows", 5, 3, 8, QImage::Format_RGB32},
                      PngCase{"OneBand", 97, 61, 1, QImage::Format_RGB32},
                      PngCase{"OddSizeThreeBands", 97, 61, 3, QImage::Format_RGB32},
                      PngCase{"LandscapeSave", 960, 640, 4, QImage::Format_RGB32},
                      PngCase{"PortraitSave", 640, 960, 4, QImage::Format_RGB32},
                      // Drawn pictures come premultiplied; opaque ones keep their colours.
                      PngCase{"Premultiplied", 120, 80, 2, QImage::Format_ARGB32_Premultiplied}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngEncoderNull, GivesNothingForANullPicture) { EXPECT_TRUE(platform::encodePng(QImage()).isEmpty()); }

} // namespace
