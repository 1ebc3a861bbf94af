/*
 * Counts scans and the blocks they visit through a visitor that never stops WalkJpegSegments, so a
 * false result from the walk means the stream ran out or a length was malformed.
 */
#include "gfx/jpeg_scan_census.h"

#include "gfx/jpeg_markers.h"

namespace gfx {

namespace {

constexpr std::uint8_t kMarkerStart = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;

}

ScanCensus CountScans(std::span<const std::uint8_t> s, const std::function<long long(int componentId)>& blocksOf)
{
    ScanCensus census;
    census.ended = WalkJpegSegments(s, [&](const JpegSegment& segment) {
        if (segment.marker != kJpegStartOfScan)
            return SegmentWalk::Continue;
        ++census.scans;
        // The number of components, then two bytes each: the component's identifier first.
        if (!segment.body.empty()) {
            const std::size_t components = segment.body[0];
            // A body shorter than its count claims ends the loop early: with 4 bytes, at most the
            // identifiers at 1 and 3 are read.
            for (std::size_t i = 0; i < components && 1 + 2 * i < segment.body.size(); ++i)
                census.visitedBlocks += blocksOf(segment.body[1 + 2 * i]);
        }
        return SegmentWalk::Continue;
    });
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
