#pragma once

#include <cstdint>
#include <span>

namespace gfx {

// The orientation a camera records for a photo (the EXIF/TIFF Orientation tag, 0x0112): what
// turns the stored picture upright.
//   1 nothing                        5 transpose (stored rows become columns, left to right)
//   2 mirror left to right           6 turn a quarter clockwise
//   3 turn half a turn               7 transverse (mirror across the other diagonal)
//   4 mirror top to bottom           8 turn a quarter anticlockwise
// 5 to 8 swap width and height.
inline constexpr int kOrientationUpright = 1;

// Where upright pixel (u, v) of the turned picture lies in the stored picture of storedWidth x
// storedHeight: without swapsAxes stored (u, v), with it stored (v, u); then mirrored across
// (x becomes storedWidth - 1 - x) when mirrorsX, and up-down when mirrorsY.
struct OrientationTransform {
    bool swapsAxes { false };
    bool mirrorsX { false };
    bool mirrorsY { false };
};

// The transform of an orientation 1-8; any other value is treated as 1.
OrientationTransform TransformOf(int orientation);

// The orientation recorded in the EXIF block of a JPEG stream: the first APP1 segment that starts
// with "Exif\0\0", among the segments before the first start-of-scan. The block is untrusted and
// optional, so anything missing, malformed or out of range (no such segment, a bad byte order, an
// offset past the end, a tag of the wrong type or count, a value outside 1-8) gives 1, as stored.
int JpegOrientation(std::span<const std::uint8_t> stream);

// The same for the body of an APP1 segment (after its length bytes): "Exif\0\0" and a TIFF
// structure whose first directory holds the tag.
int ExifOrientation(std::span<const std::uint8_t> app1);

}
