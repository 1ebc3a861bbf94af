// The EXIF orientation of a photo, read from hostile bytes.
#include "gfx/jpeg_orientation.h"
#include "support/jpeg_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Places in the body that fixtures::ExifWithOrientation writes: "Exif\0\0", then the TIFF header
// at 6 (byte order, 42, directory offset), the directory at 14 (count, then 12 bytes an entry),
// the orientation entry second (tag, type, count, value).
constexpr std::size_t kTiff = 6;
constexpr std::size_t kDirectoryOffset = kTiff + 4;
constexpr std::size_t kEntryCount = kTiff + 8;
constexpr std::size_t kOrientationEntry = kTiff + 10 + 12;
constexpr std::size_t kOrientationType = kOrientationEntry + 2;
constexpr std::size_t kOrientationCount = kOrientationEntry + 4;
constexpr std::size_t kOrientationValue = kOrientationEntry + 8;

Bytes Exif(int orientation, bool bigEndian = false)
{
    return fixtures::ExifWithOrientation(orientation, bigEndian);
}

Bytes Changed(Bytes b, std::size_t at, std::initializer_list<std::uint8_t> bytes)
{
    for (std::uint8_t v : bytes)
        b.at(at++) = v;
    return b;
}

Bytes Cut(Bytes b, std::size_t size)
{
    b.resize(size);
    return b;
}

// A directory of `count` entries with the orientation last, little-endian.
Bytes ExifWithManyEntries(int count, int orientation)
{
    Bytes b { 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0 };
    b.push_back(static_cast<std::uint8_t>(count));
    b.push_back(static_cast<std::uint8_t>(count >> 8));
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        const int tag = last ? 0x0112 : 0x8000 + i; // private tags, SHORT, as filler
        const std::uint8_t entry[12] = { static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8), 3, 0, 1, 0, 0, 0,
            static_cast<std::uint8_t>(last ? orientation : 7), 0, 0, 0 };
        b.insert(b.end(), entry, entry + 12);
    }
    b.insert(b.end(), 4, 0);
    return b;
}

TEST(ExifOrientation, ReadsTheTagOrFallsBackToUpright)
{
    const struct {
        const char* name;
        Bytes body;
        int orientation;
    } cases[] = {
        { "little-endian 6", Exif(6), 6 },
        { "big-endian 6", Exif(6, true), 6 },
        { "big-endian 8", Exif(8, true), 8 },
        { "big-endian 3", Exif(3, true), 3 },
        { "value 0", Exif(0), 1 },
        { "value 9", Exif(9), 1 },
        { "value 0x0106 (6 read in the wrong byte order)", Changed(Exif(6), kOrientationValue, { 6, 1 }), 1 },
        { "type LONG", Changed(Exif(6), kOrientationType, { 4, 0 }), 1 },
        { "count 2", Changed(Exif(6), kOrientationCount, { 2, 0, 0, 0 }), 1 },
        { "no orientation tag", Changed(Exif(6), kOrientationEntry, { 0x13, 0x01 }), 1 },
        { "empty", {}, 1 },
        { "not Exif", Changed(Exif(6), 0, { 'E', 'x', 'i', 'F' }), 1 },
        { "no TIFF header", Cut(Exif(6), kTiff), 1 },
        { "mixed byte order", Changed(Exif(6), kTiff, { 'I', 'M' }), 1 },
        { "unknown byte order", Changed(Exif(6), kTiff, { 'X', 'X' }), 1 },
        { "not 42", Changed(Exif(6), kTiff + 2, { 43, 0 }), 1 },
        { "directory past the end", Changed(Exif(6), kDirectoryOffset, { 0xF0, 0, 0, 0 }), 1 },
        { "directory offset 0xFFFFFFFF", Changed(Exif(6), kDirectoryOffset, { 0xFF, 0xFF, 0xFF, 0xFF }), 1 },
        { "directory offset at the last byte", Changed(Exif(6), kDirectoryOffset, { 49, 0, 0, 0 }), 1 },
        { "cut inside the orientation entry", Cut(Exif(6), kOrientationValue + 1), 1 },
        { "cut right after the orientation entry", Cut(Exif(6), kOrientationEntry + 12), 6 },
        { "cut inside the count", Cut(Exif(6), kEntryCount + 1), 1 },
        { "count larger than the entries there", Changed(Exif(6), kEntryCount, { 0xFF, 0xFF }), 6 },
        { "count stopping before the orientation", Changed(Exif(6), kEntryCount, { 1, 0 }), 1 },
        { "many entries, the orientation last", ExifWithManyEntries(1000, 8), 8 },
        { "many entries, cut before the last", Cut(ExifWithManyEntries(1000, 8), 14 + 2 + 999 * 12 + 11), 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExifOrientation(c.body), c.orientation) << c.name;
    for (int o = 1; o <= 8; ++o) {
        EXPECT_EQ(ExifOrientation(Exif(o)), o) << "little-endian " << o;
        EXPECT_EQ(ExifOrientation(Exif(o, true)), o) << "big-endian " << o;
    }
}

TEST(ExifOrientation, IsFoundAmongTheSegmentsBeforeTheFirstScan)
{
    const Bytes jpeg = fixtures::EncodeJpeg({ .width = 16, .height = 8 });
    const Bytes xmp { 'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a', 'd', 'o', 'b', 'e', '.', 'c', 'o', 'm', '/', 'x', 'a', 'p', '/', '1', '.', '0', '/', 0 };
    Bytes afterScan = jpeg;
    {
        Bytes segment = fixtures::WithApp1({ 0xFF, 0xD8 }, Exif(6));
        afterScan.insert(afterScan.end() - 2, segment.begin() + 2, segment.end());
    }
    Bytes overlong = fixtures::WithExifOrientation(jpeg, 6);
    overlong[4] = 0xFF; // the segment's length runs past the end of the stream
    const struct {
        const char* name;
        Bytes stream;
        int orientation;
    } cases[] = {
        { "none", jpeg, 1 },
        // The encoder's JFIF APP0 segment comes after the EXIF block here: both orders are found.
        { "after the start of the image", fixtures::WithExifOrientation(jpeg, 6), 6 },
        { "after a JFIF segment", [&] {
             Bytes b = jpeg;
             const Bytes exif = fixtures::WithExifOrientation({ 0xFF, 0xD8 }, 8);
             const std::size_t app0End = 4 + (static_cast<std::size_t>(b[4]) << 8 | b[5]);
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(app0End), exif.begin() + 2, exif.end());
             return b;
         }(), 8 },
        { "after an XMP APP1 segment", fixtures::WithApp1(fixtures::WithExifOrientation(jpeg, 3), xmp), 3 },
        { "the first EXIF block counts", fixtures::WithExifOrientation(fixtures::WithExifOrientation(jpeg, 5), 7), 7 },
        { "only after the scan", afterScan, 1 },
        { "segment longer than the stream", overlong, 1 },
        { "not a JPEG stream", fixtures::PngSignature(), 1 },
        { "cut inside the segment", Cut(fixtures::WithExifOrientation(jpeg, 6), 30), 1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JpegOrientation(c.stream), c.orientation) << c.name;
    }
}

}
}
