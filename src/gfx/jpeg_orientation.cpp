#include "gfx/jpeg_orientation.h"

#include "gfx/jpeg_markers.h"

#include <cstring>

namespace gfx {

namespace {

constexpr std::uint8_t kExifHeader[] = { 'E', 'x', 'i', 'f', 0, 0 };

constexpr std::uint16_t kTiffMagic = 42;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::size_t kEntrySize = 12;

// Reads the TIFF structure's numbers in its own byte order; every read is checked by the caller
// against the structure's size first.
struct TiffReader {
    std::span<const std::uint8_t> bytes;
    bool bigEndian;

    std::uint16_t U16(std::size_t at) const
    {
        const std::uint16_t a = bytes[at], b = bytes[at + 1];
        return static_cast<std::uint16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }

    std::uint32_t U32(std::size_t at) const
    {
        const std::uint32_t high = U16(bigEndian ? at : at + 2);
        const std::uint32_t low = U16(bigEndian ? at + 2 : at);
        return high << 16 | low;
    }
};

}

OrientationTransform TransformOf(int orientation)
{
    switch (orientation) {
    case 2:
        return { .mirrorsX = true };
    case 3:
        return { .mirrorsX = true, .mirrorsY = true };
    case 4:
        return { .mirrorsY = true };
    case 5:
        return { .swapsAxes = true };
    case 6:
        return { .swapsAxes = true, .mirrorsY = true };
    case 7:
        return { .swapsAxes = true, .mirrorsX = true, .mirrorsY = true };
    case 8:
        return { .swapsAxes = true, .mirrorsX = true };
    default:
        return {};
    }
}

int ExifOrientation(std::span<const std::uint8_t> app1)
{
    if (app1.size() < sizeof kExifHeader || std::memcmp(app1.data(), kExifHeader, sizeof kExifHeader) != 0)
        return kOrientationUpright;
    const std::span<const std::uint8_t> tiff = app1.subspan(sizeof kExifHeader);
    // Byte order "II" or "MM", 42, and the offset of the first directory.
    if (tiff.size() < 8 || tiff[0] != tiff[1] || (tiff[0] != 'I' && tiff[0] != 'M'))
        return kOrientationUpright;
    const TiffReader in { tiff, tiff[0] == 'M' };
    if (in.U16(2) != kTiffMagic)
        return kOrientationUpright;
    const std::uint32_t directory = in.U32(4);
    if (directory > tiff.size() - 2)
        return kOrientationUpright;
    // A count of entries, then 12 bytes each: tag, type, count, value (a SHORT in the first two
    // bytes of the value field). The count is at most 65535 and entries past the end are not read.
    const std::size_t entries = in.U16(directory);
    const std::size_t first = directory + 2;
    const std::size_t whole = (tiff.size() - first) / kEntrySize;
    for (std::size_t i = 0; i < entries && i < whole; ++i) {
        const std::size_t at = first + i * kEntrySize;
        if (in.U16(at) != kOrientationTag)
            continue;
        if (in.U16(at + 2) != kTypeShort || in.U32(at + 4) != 1)
            return kOrientationUpright;
        const int value = in.U16(at + 8);
        return value >= 1 && value <= 8 ? value : kOrientationUpright;
    }
    return kOrientationUpright;
}

int JpegOrientation(std::span<const std::uint8_t> s)
{
    if (s.size() < 2 || s[0] != 0xFF || s[1] != 0xD8)
        return kOrientationUpright;
    int orientation = kOrientationUpright;
    WalkJpegSegments(s, [&](const JpegSegment& segment) {
        if (segment.marker == kJpegStartOfScan || !segment.whole)
            return SegmentWalk::Stop;
        const std::span<const std::uint8_t> body = segment.body;
        if (segment.marker != kJpegApp1 || body.size() < sizeof kExifHeader || std::memcmp(body.data(), kExifHeader, sizeof kExifHeader) != 0)
            return SegmentWalk::Continue;
        orientation = ExifOrientation(body);
        return SegmentWalk::Stop;
    });
    return orientation;
}

}
