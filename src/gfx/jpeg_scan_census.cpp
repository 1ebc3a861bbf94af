#include "gfx/jpeg_scan_census.h"

#include <algorithm>
#include <cstring>

namespace gfx {

namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kStartOfScan = 0xDA;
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

ScanCensus CountScans(std::span<const std::uint8_t> s, const std::function<long long(int componentId)>& blocksOf)
{
    ScanCensus census;
    std::size_t pos = 2; // past the start-of-image marker
    while (pos + 1 < s.size()) {
        if (s[pos] != kMarkerStart || s[pos + 1] == kMarkerStart) {
            ++pos; // fill bytes, or bytes the decoder skips as it looks for a marker
            continue;
        }
        const std::uint8_t marker = s[pos + 1];
        if (marker == kEndOfImage) {
            census.ended = true;
            break;
        }
        if (StandsAlone(marker)) {
            pos += 2;
            continue;
        }
        if (pos + 4 > s.size())
            break;
        const std::size_t length = static_cast<std::size_t>(s[pos + 2]) << 8 | s[pos + 3];
        if (length < 2)
            break;
        const std::size_t segmentEnd = pos + 2 + length;
        if (marker != kStartOfScan) {
            pos = segmentEnd;
            continue;
        }
        ++census.scans;
        if (pos + 4 < s.size()) {
            const std::size_t components = s[pos + 4];
            for (std::size_t i = 0; i < components && pos + 5 + 2 * i < std::min(segmentEnd, s.size()); ++i)
                census.visitedBlocks += blocksOf(s[pos + 5 + 2 * i]);
        }
        pos = NextMarkerAfterData(s, std::min(segmentEnd, s.size()));
    }
    return census;
}

bool JpegStreamCutShort(std::span<const std::uint8_t> s)
{
    if (s.size() < 2)
        return s.empty() || s[0] == kMarkerStart;
    if (s[0] != kMarkerStart || s[1] != kStartOfImage)
        return false;
    return !CountScans(s, [](int) { return 0LL; }).ended;
}

}
