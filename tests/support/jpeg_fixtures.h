#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small JPEG pictures made by the tests themselves, and ways to spoil them.
namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

struct JpegSpec {
    int width { 16 };
    int height { 16 };
    std::uint8_t red { 200 }, green { 40 }, blue { 100 };
    bool progressive { false };
    bool grey { false };
    bool arithmetic { false }; // arithmetic coding instead of Huffman
    bool fullChroma { false }; // 4:4:4 instead of the codec's usual 4:2:0
    // Instead of one colour, red across and green down (GradientRed, GradientGreen, blue
    // kGradientBlue): smooth, so the codec keeps each pixel within a few levels.
    bool gradient { false };
    // Instead of one colour, one for each quadrant (kQuadrantColours): a picture that looks
    // different turned or mirrored any way.
    bool quadrants { false };
};

struct Rgb8 {
    int red, green, blue;
};
// Top left, top right, bottom left, bottom right; far apart, so each survives the codec's loss.
inline constexpr Rgb8 kQuadrantColours[4] = { { 230, 20, 20 }, { 20, 200, 20 }, { 20, 20, 230 }, { 240, 240, 240 } };

int GradientRed(int x, int width);
int GradientGreen(int y, int height);
inline constexpr int kGradientBlue = 100;

// A picture with the given size, colours and encoding.
Bytes EncodeJpeg(const JpegSpec& spec);
// Offset of the first marker 0xFF `marker` in a stream; throws when there is none.
std::size_t FindMarker(const Bytes& data, std::uint8_t marker);
// The same stream claiming another size in its frame header.
Bytes WithFrameSize(Bytes jpeg, int width, int height);
// The stream cut off halfway through its entropy-coded data.
Bytes CutInScan(const Bytes& jpeg);
// The stream with its entropy-coded data overwritten by a byte pattern halfway through.
Bytes WithCorruptScan(Bytes jpeg);
// The stream with an APP1 segment holding `body` right after its start-of-image marker.
Bytes WithApp1(const Bytes& jpeg, const Bytes& body);
// The body of an APP1 segment as a camera writes it: "Exif\0\0", a TIFF header in little-endian
// ("II") or big-endian ("MM") byte order, and a first directory with a few tags, among them the
// orientation.
Bytes ExifWithOrientation(int orientation, bool bigEndian = false);
// The stream with an EXIF block recording the orientation.
Bytes WithExifOrientation(const Bytes& jpeg, int orientation, bool bigEndian = false);
// The first bytes of a PNG file.
Bytes PngSignature();

// The codec's own numbers for some faults, as the installed library numbers them.
int CodecErrorEmptyImage();

void WriteFile(const std::string& path, const Bytes& bytes);

}
