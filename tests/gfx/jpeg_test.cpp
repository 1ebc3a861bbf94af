#include "gfx/jpeg.h"
#include "gfx/jpeg_scan_census.h"
#include "support/jpeg_fixtures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;

using fixtures::FindMarker;

int RedAt(int x, int w) { return fixtures::GradientRed(x, w); }
int GreenAt(int y, int h) { return fixtures::GradientGreen(y, h); }
constexpr int kBlue = fixtures::kGradientBlue;

Bytes Encode(int w, int h, bool grey, bool progressive)
{
    return fixtures::EncodeJpeg({ .width = w, .height = h, .progressive = progressive, .grey = grey, .gradient = true });
}

Bytes WithSize(Bytes data, int width, int height)
{
    return fixtures::WithFrameSize(std::move(data), width, height);
}

const Bytes kPng = fixtures::PngSignature();

enum class Outcome {
    Full,    // errorCode 0, every row decoded
    Error,   // errorCode == decodeError
    Survive, // anything, as long as nothing crashes and the result is consistent
};

struct Case {
    std::string name;
    std::function<Bytes()> make;
    std::optional<JpegInfo> header; // what ReadJpegHeader returns ...
    int headerError;                // ... or the code of the JpegError it throws (when no header)
    Outcome decode;
    int decodeError;
    int decodedRows; // for Outcome::Error
    bool checkColours;
};

// Names the case in test listings, instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<Case> Cases()
{
    return {
        { "baseline", [] { return Encode(40, 30, false, false); }, JpegInfo { 40, 30, false, false }, 0, Outcome::Full, 0, 30, true },
        { "progressive", [] { return Encode(40, 30, false, true); }, JpegInfo { 40, 30, false, true }, 0, Outcome::Full, 0, 30, true },
        { "grey", [] { return Encode(17, 9, true, false); }, JpegInfo { 17, 9, true, false }, 0, Outcome::Full, 0, 9, true },
        { "grey progressive", [] { return Encode(17, 9, true, true); }, JpegInfo { 17, 9, true, true }, 0, Outcome::Full, 0, 9, true },
        { "one pixel", [] { return Encode(1, 1, false, false); }, JpegInfo { 1, 1, false, false }, 0, Outcome::Full, 0, 1, true },
        { "not a JPEG (PNG)", [] { return kPng; }, std::nullopt, kJpegErrorNotJpeg, Outcome::Error, kJpegErrorNotJpeg, 0, false },
        { "text", [] { return Bytes { 'h', 'e', 'l', 'l', 'o' }; }, std::nullopt, kJpegErrorNotJpeg, Outcome::Error, kJpegErrorNotJpeg, 0, false },
        { "empty", [] { return Bytes {}; }, std::nullopt, kJpegErrorEmptyInput, Outcome::Error, kJpegErrorEmptyInput, 0, false },
        { "cut short", [] { Bytes d = Encode(64, 64, false, false); d.resize(d.size() * 6 / 10); return d; },
            JpegInfo { 64, 64, false, false }, 0, Outcome::Full, 0, 64, false },
        // Cut inside the last scan's data (a cut inside a marker segment, such as the Huffman tables
        // in front of a scan, is a fatal error instead).
        { "progressive cut short", [] {
             Bytes d = Encode(64, 64, false, true);
             std::size_t lastScan = 0;
             for (std::size_t i = 0; i + 1 < d.size(); ++i)
                 if (d[i] == 0xFF && d[i + 1] == 0xDA)
                     lastScan = i;
             d.resize(lastScan + (d.size() - lastScan) / 2);
             return d; },
            JpegInfo { 64, 64, false, true }, 0, Outcome::Full, 0, 64, false },
        { "progressive cut in a table", [] {
             Bytes d = Encode(64, 64, false, true);
             const std::size_t sos = FindMarker(d, 0xDA);
             std::size_t dht = 0;
             for (std::size_t i = sos; i + 1 < d.size(); ++i)
                 if (d[i] == 0xFF && d[i + 1] == 0xC4) {
                     dht = i;
                     break;
                 }
             d.resize(dht + 6);
             return d; },
            JpegInfo { 64, 64, false, true }, 0, Outcome::Error, JERR_BAD_HUFF_TABLE, 0, false },
        { "only SOI", [] { return Bytes { 0xFF, 0xD8 }; }, std::nullopt, JERR_NO_IMAGE, Outcome::Error, JERR_NO_IMAGE, 0, false },
        { "zero width", [] { return WithSize(Encode(16, 16, false, false), 0, 16); },
            std::nullopt, JERR_EMPTY_IMAGE, Outcome::Error, JERR_EMPTY_IMAGE, 0, false },
        { "bad SOF length", [] { Bytes d = Encode(16, 16, false, false); d[FindMarker(d, 0xC0) + 3] += 1; return d; },
            std::nullopt, JERR_BAD_LENGTH, Outcome::Error, JERR_BAD_LENGTH, 0, false },
        { "bad sample precision", [] { Bytes d = Encode(16, 16, false, false); d[FindMarker(d, 0xC0) + 4] = 7; return d; },
            std::nullopt, JERR_BAD_PRECISION, Outcome::Error, JERR_BAD_PRECISION, 0, false },
        { "corrupt scan data", [] {
             Bytes d = Encode(64, 48, false, false);
             const std::size_t sos = FindMarker(d, 0xDA);
             for (std::size_t i = sos + 20; i < d.size() - 2; i += 7)
                 d[i] = static_cast<std::uint8_t>(d[i] * 31 + 7);
             return d; },
            JpegInfo { 64, 48, false, false }, 0, Outcome::Survive, 0, 0, false },
        { "corrupt progressive scans", [] {
             Bytes d = Encode(64, 48, false, true);
             for (std::size_t i = FindMarker(d, 0xDA) + 20; i < d.size() - 2; i += 5)
                 d[i] ^= 0x5A;
             return d; },
            JpegInfo { 64, 48, false, true }, 0, Outcome::Survive, 0, 0, false },
        // More pixels than the decoder allows itself: refused before allocating, with the codec's
        // out-of-memory code.
        { "too many pixels", [] { return WithSize(Encode(16, 16, false, false), 20000, 20000); },
            JpegInfo { 20000, 20000, false, false }, 0, Outcome::Error, JERR_OUT_OF_MEMORY, 0, false },
        // Past the codec's own limit of 65500 a side: the codec's code passes through. (With this
        // libjpeg-turbo JERR_IMAGE_TOO_BIG happens to be 41, the same number as "empty input".)
        { "dimension over the codec's limit", [] { return WithSize(Encode(16, 16, false, false), 65535, 16); },
            std::nullopt, JERR_IMAGE_TOO_BIG, Outcome::Error, JERR_IMAGE_TOO_BIG, 0, false },
    };
}

class JpegTable : public ::testing::TestWithParam<Case> { };

TEST_P(JpegTable, ReadJpegHeader)
{
    const Case& c = GetParam();
    const Bytes data = c.make();
    if (c.header) {
        JpegInfo info;
        ASSERT_NO_THROW(info = ReadJpegHeader(data));
        EXPECT_EQ(info.width, c.header->width);
        EXPECT_EQ(info.height, c.header->height);
        EXPECT_EQ(info.grayscale, c.header->grayscale);
        EXPECT_EQ(info.progressive, c.header->progressive);
    } else {
        try {
            ReadJpegHeader(data);
            ADD_FAILURE() << "no JpegError";
        } catch (const JpegError& e) {
            EXPECT_EQ(e.Code(), c.headerError) << e.what();
            EXPECT_NE(std::string(e.what()), "");
        }
    }
}

TEST_P(JpegTable, DecodeJpeg)
{
    const Case& c = GetParam();
    const Bytes data = c.make();
    const JpegImage image = DecodeJpeg(data);
    switch (c.decode) {
    case Outcome::Full:
        EXPECT_EQ(image.errorCode, 0);
        EXPECT_EQ(image.decodedRows, c.decodedRows);
        EXPECT_EQ(image.pixels.Height(), c.decodedRows);
        if (c.header) {
            EXPECT_EQ(image.pixels.Width(), c.header->width);
        }
        break;
    case Outcome::Error:
        EXPECT_EQ(image.errorCode, c.decodeError);
        EXPECT_EQ(image.decodedRows, c.decodedRows);
        if (c.decodedRows == 0 && c.decodeError != 0 && !c.header) {
            EXPECT_TRUE(image.pixels.Empty());
        }
        break;
    case Outcome::Survive:
        if (c.header) {
            EXPECT_EQ(image.pixels.Width(), c.header->width);
            EXPECT_EQ(image.pixels.Height(), c.header->height);
        }
        break;
    }
    EXPECT_GE(image.decodedRows, 0);
    EXPECT_LE(image.decodedRows, image.pixels.Height());
    EXPECT_TRUE(image.errorCode != 0 || image.decodedRows == image.pixels.Height()) << "no error but rows missing";
    if (c.decodeError == JERR_OUT_OF_MEMORY) {
        EXPECT_TRUE(image.pixels.Empty());
    }

    // Pixels are XRGB8888 with a zero top byte.
    for (int y = 0; y < image.pixels.Height(); ++y)
        for (int x = 0; x < image.pixels.Width(); ++x)
            ASSERT_EQ(image.pixels.Pixel(x, y) >> 24, 0u) << x << "," << y;

    if (c.checkColours) {
        const int w = image.pixels.Width();
        const int h = image.pixels.Height();
        const bool grey = c.header->grayscale;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Color p = image.pixels.Pixel(x, y);
                const int r = grey ? GreenAt(y, h) : RedAt(x, w);
                const int b = grey ? GreenAt(y, h) : kBlue;
                ASSERT_NEAR(RedOf(p), r, 24) << x << "," << y;
                ASSERT_NEAR(GreenOf(p), GreenAt(y, h), 24) << x << "," << y;
                ASSERT_NEAR(BlueOf(p), b, 24) << x << "," << y;
                if (grey) {
                    ASSERT_EQ(RedOf(p), GreenOf(p));
                    ASSERT_EQ(BlueOf(p), GreenOf(p));
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JpegTable, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (char ch : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(Jpeg, CodeNumbersOfTheContract)
{
    EXPECT_EQ(kJpegErrorNotJpeg, 52);
    EXPECT_EQ(kJpegErrorEmptyInput, 41);
    EXPECT_EQ(JpegError(7).Code(), 7);
    EXPECT_EQ(JpegError(kJpegErrorNotJpeg).Code(), 52);
}

TEST(Jpeg, CutShortKeepsTheTopOfThePicture)
{
    const Bytes whole = Encode(128, 128, false, false);
    // Keep the header and about half of the scan data.
    const std::size_t sos = FindMarker(whole, 0xDA);
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(sos + (whole.size() - sos) / 2));
    const JpegImage a = DecodeJpeg(whole);
    const JpegImage b = DecodeJpeg(cut);
    ASSERT_EQ(a.errorCode, 0);
    ASSERT_EQ(b.errorCode, 0);
    ASSERT_EQ(b.decodedRows, 128);
    // The first rows come from data that was there, so they match the whole picture's; the rows
    // at the bottom were made up by the codec.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(a.pixels.Pixel(x, y), b.pixels.Pixel(x, y)) << x << "," << y;
    }
    int differ = 0;
    for (int x = 0; x < 128; ++x)
        differ += a.pixels.Pixel(x, 127) != b.pixels.Pixel(x, 127);
    EXPECT_GT(differ, 0);
}

TEST(Jpeg, PrintsNothing)
{
    // Warnings (data cut short, corrupt data) and errors are never written to stderr or stdout.
    Bytes corrupt = Encode(64, 48, false, false);
    for (std::size_t i = FindMarker(corrupt, 0xDA) + 20; i < corrupt.size() - 2; i += 7)
        corrupt[i] ^= 0x33;
    Bytes cut = Encode(64, 48, false, false);
    cut.resize(cut.size() * 7 / 10);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    DecodeJpeg(corrupt);
    DecodeJpeg(cut);
    DecodeJpeg(kPng);
    DecodeJpeg(WithSize(Encode(8, 8, false, false), 0, 8));
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "");
}

TEST(Jpeg, EveryTruncationIsSurvived)
{
    // Cutting a stream anywhere never crashes, and a decode without an error has every row.
    const Bytes whole = Encode(24, 20, false, true);
    for (std::size_t n = 0; n <= whole.size(); n += 3) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        const JpegImage image = DecodeJpeg(cut);
        EXPECT_LE(image.decodedRows, image.pixels.Height());
        if (image.errorCode == 0) {
            EXPECT_EQ(image.decodedRows, 20) << n;
        }
        try {
            ReadJpegHeader(cut);
        } catch (const JpegError&) {
        }
    }
}

}
}

namespace gfx {
namespace {

// Target pixel (x, y) of a decode for a target size, against the nearest-neighbour sample of the
// full-size decode that a stretch of it would show.
Color FullSizeSample(const JpegImage& full, int x, int y, int targetWidth, int targetHeight)
{
    return full.pixels.Pixel(static_cast<int>(static_cast<long long>(x) * full.pixels.Width() / targetWidth),
        static_cast<int>(static_cast<long long>(y) * full.pixels.Height() / targetHeight));
}

TEST(JpegTarget, DecodingForABoxShowsWhatAStretchOfTheFullPictureShows)
{
    const struct {
        int width, height, targetWidth, targetHeight;
        bool progressive;
        int tolerance;       // 0: pixel for pixel
        int orientation = 1; // the target is upright: a stretch of the turned picture
    } cases[] = {
        { 100, 75, 75, 56, false, 0 }, // the embedded player picture's size: decoded at full size
        { 75, 57, 75, 56, false, 0 },
        { 30, 20, 75, 50, true, 0 },
        { 149, 120, 75, 57, false, 0 },  // less than twice the box: still full size
        { 640, 480, 75, 56, false, 10 }, // an eighth of the size, each pixel a block's average
        { 640, 480, 75, 56, true, 10 },
        { 300, 1000, 17, 57, false, 10 },
        { 100, 75, 42, 57, false, 0, 6 }, // a sideways photo in the player's box
        { 149, 120, 57, 75, false, 0, 7 },
        { 640, 480, 42, 57, false, 10, 8 },
        { 640, 480, 42, 57, true, 10, 5 },
        { 640, 480, 75, 56, false, 10, 3 },
        { 1000, 300, 57, 17, false, 10, 6 },
    };
    for (const auto& c : cases) {
        const Bytes data = fixtures::WithExifOrientation(
            fixtures::EncodeJpeg({ .width = c.width, .height = c.height, .progressive = c.progressive, .gradient = true }), c.orientation);
        const JpegImage full = DecodeJpeg(data);
        const JpegImage boxed = DecodeJpeg(data, c.targetWidth, c.targetHeight);
        ASSERT_EQ(boxed.errorCode, 0);
        ASSERT_EQ(boxed.pixels.Width(), c.targetWidth);
        ASSERT_EQ(boxed.pixels.Height(), c.targetHeight);
        ASSERT_EQ(boxed.decodedRows, c.targetHeight);
        for (int y = 0; y < c.targetHeight; ++y) {
            for (int x = 0; x < c.targetWidth; ++x) {
                const Color want = FullSizeSample(full, x, y, c.targetWidth, c.targetHeight);
                const Color got = boxed.pixels.Pixel(x, y);
                ASSERT_EQ(got >> 24, 0u);
                const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " orientation " + std::to_string(c.orientation);
                ASSERT_NEAR(RedOf(got), RedOf(want), c.tolerance) << what << " at " << x << "," << y;
                ASSERT_NEAR(GreenOf(got), GreenOf(want), c.tolerance) << what << " at " << x << "," << y;
                ASSERT_NEAR(BlueOf(got), BlueOf(want), c.tolerance) << what << " at " << x << "," << y;
            }
        }
    }
}

TEST(JpegTarget, ACutShortPictureKeepsTheRowsItsDataCover)
{
    const Bytes whole = Encode(640, 480, false, false);
    const JpegImage image = DecodeJpeg(fixtures::CutInScan(whole), 75, 56);
    const JpegImage reference = DecodeJpeg(whole, 75, 56);
    ASSERT_EQ(image.errorCode, 0);
    EXPECT_EQ(image.decodedRows, 56);
    for (int x = 0; x < 75; ++x)
        EXPECT_EQ(image.pixels.Pixel(x, 0), reference.pixels.Pixel(x, 0));
}

TEST(JpegLimits, EachBudgetStopsTheDecodeWithTheCodecsOwnCode)
{
    const Bytes progressive = fixtures::EncodeJpeg({ .width = 512, .height = 512, .progressive = true, .gradient = true });
    const Bytes baseline = fixtures::EncodeJpeg({ .width = 2048, .height = 1536, .gradient = true });
    const JpegLimits defaults;
    const struct {
        const char* name;
        const Bytes& data;
        JpegLimits limits;
        int code;
    } cases[] = {
        { "progressive within the defaults", progressive, defaults, 0 },
        // Its coefficients alone take 512 * 512 * 1.5 * 2 bytes.
        { "progressive beyond the memory", progressive, { .maxMemoryBytes = 600'000 }, kJpegErrorOutOfMemory },
        // Row by row at an eighth of the size: a baseline picture needs little memory.
        { "baseline in little memory", baseline, { .maxMemoryBytes = 600'000 }, 0 },
        { "more scans than allowed", progressive, { .maxScans = 5 }, kJpegErrorBadProgression },
        { "scans visiting blocks again", progressive, { .minRevisitsAllowed = 5000, .revisitsPerByte = 0 }, kJpegErrorBadProgression },
        { "more blocks than allowed", baseline, { .minBlocksAllowed = 1000, .blocksPerByte = 0 }, kJpegErrorOutOfMemory },
        // A few hundred bytes claiming 20000 x 20000 colour pixels.
        { "blocks its data cannot fill", WithSize(Encode(16, 16, false, false), 20000, 20000), defaults, kJpegErrorOutOfMemory },
    };
    for (const auto& c : cases) {
        const JpegImage image = DecodeJpeg(c.data, 75, 56, c.limits);
        EXPECT_EQ(image.errorCode, c.code) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(image.decodedRows, 56) << c.name;
        }
    }
}

}
}

namespace gfx {
namespace {

TEST(JpegScanCensus, CountsTheScansAndNotMarkerBytesInsideSegmentsOrData)
{
    const Bytes progressive = fixtures::EncodeJpeg({ .width = 64, .height = 48, .progressive = true, .gradient = true });
    const auto oneBlockEach = [](int) { return 1LL; };
    const ScanCensus plain = CountScans(progressive, oneBlockEach);
    EXPECT_EQ(plain.scans, 10);         // the codec's usual progression for colour pictures
    EXPECT_EQ(plain.visitedBlocks, 14); // two scans of all three components, eight of one

    // A comment holding the bytes of a start-of-scan marker, right after the start of the image.
    Bytes withComment = progressive;
    const Bytes comment { 0xFF, 0xFE, 0x00, 0x06, 0xFF, 0xDA, 0xFF, 0xDA };
    withComment.insert(withComment.begin() + 2, comment.begin(), comment.end());
    EXPECT_EQ(CountScans(withComment, oneBlockEach).scans, 10);

    // Cut inside the last scan's data, and cut inside a scan header.
    EXPECT_EQ(CountScans(fixtures::CutInScan(Encode(64, 48, false, false)), oneBlockEach).scans, 1);
    const Bytes cutHeader(progressive.begin(), progressive.begin() + static_cast<std::ptrdiff_t>(FindMarker(progressive, 0xDA) + 6));
    EXPECT_EQ(CountScans(cutHeader, oneBlockEach).scans, 1);
}

}
}
