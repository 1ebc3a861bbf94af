#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace gfx {

// What the scans of a JPEG stream ask of the decoder, counted from the stream's markers before
// any decoding: how many scans there are, and how many blocks they visit in all.
struct ScanCensus {
    int scans { 0 };
    long long visitedBlocks { 0 };
    bool ended { false }; // the walk reached the end-of-image marker
};

// Walks the marker segments from the start of the stream to its end-of-image marker, skipping the
// entropy-coded data of each scan. `blocksOf` gives the number of blocks of a component by its
// identifier (0 for an identifier the frame does not have).
ScanCensus CountScans(std::span<const std::uint8_t> stream, const std::function<long long(int componentId)>& blocksOf);

// Whether `stream` looks like the start of a JPEG stream whose writer has not finished it: it
// begins as a JPEG stream does (or is too short to tell), and its marker segments and scans run
// out before the end-of-image marker. Whatever follows that marker (a phone's trailer, padding)
// does not count. A stream that does not begin as a JPEG stream is not one cut short.
bool JpegStreamCutShort(std::span<const std::uint8_t> stream);

}
