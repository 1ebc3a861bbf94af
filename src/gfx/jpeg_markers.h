#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace gfx {

// A marker segment of a JPEG stream: its marker (the byte after 0xFF) and its body, the bytes
// after its two length bytes, cut short where the stream ends before the length says.
struct JpegSegment {
    std::uint8_t marker;
    std::span<const std::uint8_t> body;
    bool whole; // the stream holds all of the body its length claims
};

inline constexpr std::uint8_t kJpegStartOfScan = 0xDA;
inline constexpr std::uint8_t kJpegApp1 = 0xE1;

enum class SegmentWalk {
    Continue,
    Stop
};

// Walks the marker segments of a stream from after its start-of-image marker, as a decoder finds
// them: fill bytes and stray bytes between segments are passed over, markers without a length
// (restarts, a stray start of image) are skipped, and after a start-of-scan segment its
// entropy-coded data is skipped to the next marker. `visit` sees every segment with a length, in
// order, and may stop the walk. Returns true when the walk reached the end-of-image marker; false
// when the stream ran out first, a length was malformed, or `visit` stopped it.
bool WalkJpegSegments(std::span<const std::uint8_t> stream, const std::function<SegmentWalk(const JpegSegment&)>& visit);

}
