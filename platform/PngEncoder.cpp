/*
 * Splits the picture's rows into bands, filters and deflates them in parallel, then joins the
 * results in row order between one zlib header and one checksum. Bands share just the image, which
 * they only read, and each writes to its own fields, so no lock is needed; all threads must be
 * joined before a band's result is used. One failed band makes the whole result empty.
 */
#include "platform/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace platform {

namespace {

void putBig32(QByteArray& out, quint32 v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

void putChunk(QByteArray& out, const char* type, const QByteArray& data) {
    putBig32(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* bytes = reinterpret_cast<const Bytef*>(out.constData() + start);
    // The CRC covers the type and the data but not the length, so start is taken after the length
    // is written.
    putBig32(out, quint32(crc32(crc32(0, nullptr, 0), bytes, uInt(out.size() - start))));
}

// One band: its rows filtered ("up": each byte less the byte above it) and deflated raw; a band
// that is not the last ends on a byte boundary with an unfinished block, so that the next band's
// stream can follow it.
struct Band {
    // endRow is exclusive.
    int firstRow = 0, endRow = 0;
    bool last = false;
    std::vector<unsigned char> raw;
    std::vector<unsigned char> packed;
    uLong adler = 1;
    bool ok = false;

    void run(const QImage& image) {
        const int w = image.width();
        const size_t stride = 1 + 3 * size_t(w);
        raw.resize(stride * size_t(endRow - firstRow));
        std::vector<unsigned char> above(3 * size_t(w), 0), row(3 * size_t(w));
        // The row above comes from the image, not from the previous band, so no band waits for
        // another. Row 0 has none and is filtered against zeros.
        if (firstRow > 0)
            toRgb(image, firstRow - 1, above.data());
        unsigned char* out = raw.data();
        for (int y = firstRow; y < endRow; ++y) {
            toRgb(image, y, row.data());
            *out++ = 2; // up
            // Differences wrap modulo 256, and a reader adds them back the same way: 3 less 5 is
            // stored as 254.
            for (size_t i = 0; i < row.size(); ++i)
                *out++ = static_cast<unsigned char>(row[i] - above[i]);
            std::swap(above, row);
        }
        adler = adler32(adler32(0, nullptr, 0), raw.data(), uInt(raw.size()));

        z_stream z{};
        // Negative window bits give raw deflate without header or trailer; encodePng writes one of
        // each around all the bands.
        if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return;
        // A single deflate call must take the whole band, so the buffer is sized for the worst
        // case, with some bytes extra for the flush marker.
        packed.resize(deflateBound(&z, uLong(raw.size())) + 16);
        z.next_in = raw.data();
        z.avail_in = uInt(raw.size());
        z.next_out = packed.data();
        z.avail_out = uInt(packed.size());
        const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        // Z_FINISH reports a complete stream as Z_STREAM_END, whereas a flush reports Z_OK, so
        // there the consumed input is checked too.
        ok = last ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0;
        packed.resize(z.total_out);
        deflateEnd(&z);
        // Swapping with an empty vector releases the memory; clear() would keep the capacity.
        std::vector<unsigned char>().swap(raw);
    }

    static void toRgb(const QImage& image, int y, unsigned char* out) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            *out++ = static_cast<unsigned char>(qRed(line[x]));
            *out++ = static_cast<unsigned char>(qGreen(line[x]));
            *out++ = static_cast<unsigned char>(qBlue(line[x]));
        }
    }
};

} // namespace

QByteArray encodePng(const QImage& picture, int bandCount) {
    if (picture.isNull())
        return {};
    // toRgb reads scan lines as QRgb, which requires 32-bit pixels.
    const QImage image = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int h = image.height();
    bandCount = std::clamp(bandCount, 1, h);
    std::vector<Band> bands(static_cast<size_t>(bandCount));
    for (int i = 0; i < bandCount; ++i) {
        // Each band ends where the next begins, so no row is lost or repeated: 10 rows in 4 bands
        // start at 0, 2, 5 and 7. The product is 64-bit so that it cannot overflow.
        bands[size_t(i)].firstRow = int(qint64(h) * i / bandCount);
        bands[size_t(i)].endRow = int(qint64(h) * (i + 1) / bandCount);
        bands[size_t(i)].last = i == bandCount - 1;
    }
    std::vector<std::thread> workers;
    for (size_t i = 1; i < bands.size(); ++i)
        workers.emplace_back([&image, &band = bands[i]] { band.run(image); });
    bands[0].run(image);
    for (auto& t : workers)
        t.join();

    QByteArray zlib("\x78\x01", 2); // deflate, 32 KiB window, fastest
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& b : bands) {
        if (!b.ok)
            return {};
        zlib.append(reinterpret_cast<const char*>(b.packed.data()), qsizetype(b.packed.size()));
        // Combining needs the uncompressed length of the band added, filter bytes included: 5 rows
        // of 100 pixels are 301 * 5 = 1505 bytes.
        adler = adler32_combine(adler, b.adler, z_off_t((1 + 3 * qint64(image.width())) * (b.endRow - b.firstRow)));
    }
    putBig32(zlib, quint32(adler));

    QByteArray header;
    putBig32(header, quint32(image.width()));
    putBig32(header, quint32(h));
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, adaptive filters, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlib);
    putChunk(png, "IEND", {});
    return png;
}

} // namespace platform
