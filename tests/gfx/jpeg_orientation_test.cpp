// The EXIF orientation of a photo: read from hostile bytes, and honoured by the decode.
#include "gfx/jpeg.h"
#include "gfx/jpeg_orientation.h"
#include "support/jpeg_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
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
         }(),
            8 },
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
    // A bad EXIF block is not a fault of the picture.
    JpegInfo info;
    ASSERT_NO_THROW(info = ReadJpegHeader(fixtures::WithApp1(jpeg, Changed(Exif(6), kDirectoryOffset, { 0xF0, 0, 0, 0 }))));
    EXPECT_EQ(info.orientation, 1);
    EXPECT_EQ(info.width, 16);
}

// Which stored quadrant shows in the upright picture's top left, top right, bottom left and
// bottom right (0 top left, 1 top right, 2 bottom left, 3 bottom right), as EXIF defines each
// orientation.
constexpr int kUprightQuadrants[9][4] = {
    {},
    { 0, 1, 2, 3 }, // 1 as stored
    { 1, 0, 3, 2 }, // 2 mirrored left to right
    { 3, 2, 1, 0 }, // 3 half a turn
    { 2, 3, 0, 1 }, // 4 mirrored top to bottom
    { 0, 2, 1, 3 }, // 5 transposed
    { 2, 0, 3, 1 }, // 6 a quarter turn clockwise
    { 3, 1, 2, 0 }, // 7 transverse
    { 1, 3, 0, 2 }, // 8 a quarter turn anticlockwise
};

bool SwapsAxes(int orientation) { return orientation >= 5; }

void ExpectUprightQuadrants(const Bitmap& pixels, int orientation, const std::string& what)
{
    const int w = pixels.Width();
    const int h = pixels.Height();
    for (int q = 0; q < 4; ++q) {
        const int x = q % 2 == 0 ? w / 4 : w * 3 / 4;
        const int y = q < 2 ? h / 4 : h * 3 / 4;
        const fixtures::Rgb8 want = fixtures::kQuadrantColours[kUprightQuadrants[orientation][q]];
        const Color got = pixels.Pixel(x, y);
        EXPECT_NEAR(RedOf(got), want.red, 40) << what << ", quadrant " << q;
        EXPECT_NEAR(GreenOf(got), want.green, 40) << what << ", quadrant " << q;
        EXPECT_NEAR(BlueOf(got), want.blue, 40) << what << ", quadrant " << q;
    }
}

TEST(JpegOrientationDecode, EachOrientationShowsThePictureUpright)
{
    const struct {
        const char* name;
        int width, height;             // stored
        int targetWidth, targetHeight; // for orientations 1-4, swapped for 5-8; 0 x 0: own size
        bool progressive;
    } cases[] = {
        { "full size", 48, 32, 0, 0, false },
        { "full size, progressive", 48, 32, 0, 0, true },
        { "an eighth", 640, 480, 60, 45, false },
        { "an eighth, progressive", 640, 480, 60, 45, true },
        { "a half", 200, 120, 90, 50, false },
    };
    for (const auto& c : cases) {
        const Bytes stored = fixtures::EncodeJpeg({ .width = c.width, .height = c.height, .progressive = c.progressive, .quadrants = true });
        for (int o = 1; o <= 8; ++o) {
            const std::string what = std::string(c.name) + ", orientation " + std::to_string(o);
            const Bytes data = fixtures::WithExifOrientation(stored, o, o % 2 == 0);
            const bool swap = SwapsAxes(o);
            const JpegInfo info = ReadJpegHeader(data);
            EXPECT_EQ(info.orientation, o) << what;
            EXPECT_EQ(info.width, swap ? c.height : c.width) << what;
            EXPECT_EQ(info.height, swap ? c.width : c.height) << what;
            EXPECT_EQ(info.progressive, c.progressive) << what;

            const int tw = swap ? c.targetHeight : c.targetWidth;
            const int th = swap ? c.targetWidth : c.targetHeight;
            const JpegImage image = DecodeJpeg(data, tw, th);
            ASSERT_EQ(image.errorCode, 0) << what;
            ASSERT_EQ(image.pixels.Width(), tw > 0 ? tw : info.width) << what;
            ASSERT_EQ(image.pixels.Height(), th > 0 ? th : info.height) << what;
            EXPECT_EQ(image.decodedRows, image.pixels.Height()) << what;
            ExpectUprightQuadrants(image.pixels, o, what);
        }
    }
}

// Where stored pixel (x, y) of a w x h picture shows in the upright picture.
Point UprightOf(int orientation, int x, int y, int w, int h)
{
    switch (orientation) {
    case 2: return { w - 1 - x, y };
    case 3: return { w - 1 - x, h - 1 - y };
    case 4: return { x, h - 1 - y };
    case 5: return { y, x };
    case 6: return { h - 1 - y, x };
    case 7: return { h - 1 - y, w - 1 - x };
    case 8: return { y, w - 1 - x };
    default: return { x, y };
    }
}

TEST(JpegOrientationDecode, AtFullSizeEveryStoredPixelMovesToItsUprightPlace)
{
    // Odd sizes, neither a multiple of the codec's blocks: an edge off by one shows.
    const Bytes stored = fixtures::EncodeJpeg({ .width = 37, .height = 23, .gradient = true });
    const JpegImage plain = DecodeJpeg(stored);
    ASSERT_EQ(plain.errorCode, 0);
    for (int o = 1; o <= 8; ++o) {
        const JpegImage turned = DecodeJpeg(fixtures::WithExifOrientation(stored, o));
        ASSERT_EQ(turned.errorCode, 0) << o;
        ASSERT_EQ(turned.pixels.Width(), SwapsAxes(o) ? 23 : 37) << o;
        ASSERT_EQ(turned.pixels.Height(), SwapsAxes(o) ? 37 : 23) << o;
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 37; ++x) {
                const Point p = UprightOf(o, x, y, 37, 23);
                ASSERT_EQ(turned.pixels.Pixel(p.x, p.y), plain.pixels.Pixel(x, y)) << "orientation " << o << " at " << x << "," << y;
            }
        }
    }
}

// Data cut short is no fault: the codec makes up the missing stored rows, so a turned picture is
// whole, and the part its data covers (the stored top, the upright right for a quarter turn
// clockwise) is the picture's own.
TEST(JpegOrientationDecode, ACutShortTurnedPictureIsWholeAndKeepsWhatItsDataCover)
{
    const Bytes whole = fixtures::WithExifOrientation(fixtures::EncodeJpeg({ .width = 640, .height = 480, .quadrants = true }), 6);
    const JpegImage reference = DecodeJpeg(whole, 42, 57);
    const JpegImage cut = DecodeJpeg(fixtures::CutInScan(whole), 42, 57);
    ASSERT_EQ(cut.errorCode, 0);
    ASSERT_EQ(cut.pixels.Width(), 42);
    EXPECT_EQ(cut.decodedRows, 57);
    for (int y = 0; y < 57; ++y)
        EXPECT_EQ(cut.pixels.Pixel(41, y), reference.pixels.Pixel(41, y)) << y;
    int differ = 0;
    for (int y = 0; y < 57; ++y)
        differ += cut.pixels.Pixel(0, y) != reference.pixels.Pixel(0, y);
    EXPECT_GT(differ, 0) << "the cut lost nothing";
}

// A decode stopped partway from another thread. Rows come from the top only for orientations 1
// and 2; for the others the decode has no whole upright row before it ends, so a stopped one
// shows nothing. Whatever moment the stop comes at, the rows past decodedRows are black.
TEST(JpegOrientationDecode, AStoppedDecodeKeepsOnlyWholeRowsFromTheTop)
{
    using Clock = std::chrono::steady_clock;
    const Bytes stored = fixtures::EncodeJpeg({ .width = 1024, .height = 768, .quadrants = true });
    for (int o : { 1, 3, 6, 7 }) {
        const Bytes data = fixtures::WithExifOrientation(stored, o);
        const Clock::time_point start = Clock::now();
        const JpegImage whole = DecodeJpeg(data);
        const auto took = Clock::now() - start;
        ASSERT_EQ(whole.errorCode, 0);
        // Stops spread over the time a whole decode takes, until some came partway (a busy machine
        // may wake the stopping thread late, after the decode ended).
        int stopped = 0;
        int partial = 0;
        for (int attempt = 0; attempt < 36 && (stopped < 3 || (o == 1 && partial == 0)); ++attempt) {
            const int tenths = 1 + attempt % 9;
            std::atomic<bool> stop { false };
            JpegLimits limits;
            limits.stop = &stop;
            std::thread stopper([&] {
                std::this_thread::sleep_for(took * tenths / 10);
                stop = true;
            });
            const JpegImage image = DecodeJpeg(data, 0, 0, limits);
            stopper.join();
            const std::string what = "orientation " + std::to_string(o) + " stopped at " + std::to_string(tenths) + "/10";
            ASSERT_EQ(image.pixels.Height(), whole.pixels.Height()) << what;
            if (image.errorCode == 0) {
                EXPECT_EQ(image.decodedRows, image.pixels.Height()) << what;
                continue;
            }
            ASSERT_EQ(image.errorCode, kJpegStopped) << what;
            ++stopped;
            if (o != 1) {
                EXPECT_EQ(image.decodedRows, 0) << what;
            }
            partial += image.decodedRows > 0;
            for (int y = 0; y < image.decodedRows; ++y)
                ASSERT_EQ(std::memcmp(image.pixels.Row(y), whole.pixels.Row(y), sizeof(Color) * static_cast<std::size_t>(image.pixels.Width())), 0) << what << ", row " << y;
            for (int y = image.decodedRows; y < image.pixels.Height(); ++y)
                for (int x = 0; x < image.pixels.Width(); ++x)
                    ASSERT_EQ(image.pixels.Pixel(x, y), Color { 0 }) << what << " at " << x << "," << y;
        }
        EXPECT_GT(stopped, 0) << "orientation " << o << ": no decode was stopped";
        if (o == 1) {
            EXPECT_GT(partial, 0) << "no decode of orientation 1 was stopped partway";
        }
    }
}

}
}
