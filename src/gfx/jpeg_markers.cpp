#include "gfx/jpeg_markers.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kEndOfImage = 0xD9;

// Markers without a length: restarts, start of image, and the temporary marker.
bool StandsAlone(std::uint8_t marker)
{
    return (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01;
}

// The position of the next marker at or after `pos` inside entropy-coded data, where 0xFF is
// followed by 0 (a stuffed data byte) or a restart marker unless a real marker begins.
std::size_t NextMarkerAfterData(std::span<const std::uint8_t> s, std::size_t pos)
{
    while (pos + 1 < s.size()) {
        const void* found = std::memchr(s.data() + pos, kMarkerStart, s.size() - pos - 1);
        if (!found)
            return s.size();
        pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - s.data());
        const std::uint8_t next = s[pos + 1];
        if (next != 0 && next != kMarkerStart && !(next >= 0xD0 && next <= 0xD7))
            return pos;
        pos += next == kMarkerStart ? 1 : 2;
    }
    return s.size();
}

}

bool WalkJpegSegments(std::span<const std::uint8_t> s, const std::function<SegmentWalk(const JpegSegment&)>& visit)
{
    std::size_t pos = 2; // past the start-of-image marker
    while (pos + 1 < s.size()) {
        if (s[pos] != kMarkerStart || s[pos + 1] == kMarkerStart) {
            ++pos; // fill bytes, or bytes the decoder skips as it looks for a marker
            continue;
        }
        const std::uint8_t marker = s[pos + 1];
        if (marker == kEndOfImage)
            return true;
        if (StandsAlone(marker)) {
            pos += 2;
            continue;
        }
        if (pos + 4 > s.size())
            return false;
        const std::size_t length = static_cast<std::size_t>(s[pos + 2]) << 8 | s[pos + 3];
        if (length < 2)
            return false;
        const std::size_t segmentEnd = std::min(pos + 2 + length, s.size());
        if (visit({ marker, s.subspan(pos + 4, segmentEnd - (pos + 4)), segmentEnd == pos + 2 + length }) == SegmentWalk::Stop)
            return false;
        pos = marker == kJpegStartOfScan ? NextMarkerAfterData(s, segmentEnd) : pos + 2 + length;
    }
    return false;
}

}
