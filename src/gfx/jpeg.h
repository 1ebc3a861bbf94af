#pragma once

#include "gfx/bitmap.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace gfx {

// A fatal fault reported by the JPEG codec. `Code()` is the codec's error number, except that
// "not a JPEG file" (no start-of-image marker) is 52 and "empty input" is 41, whatever numbers
// the installed codec gives them.
class JpegError : public std::runtime_error {
public:
    explicit JpegError(int code);
    int Code() const { return m_code; }

private:
    int m_code;
};

inline constexpr int kJpegErrorNotJpeg = 52;
inline constexpr int kJpegErrorEmptyInput = 41;
// The codec's own number for "insufficient memory"; a picture beyond the memory budget, or with
// more blocks than the decoder allows itself, fails with it too.
extern const int kJpegErrorOutOfMemory;
// The codec's own number for "invalid progressive parameters"; a progression that takes more
// scans or work than the decoder allows itself fails with it.
extern const int kJpegErrorBadProgression;
// Not the codec's: the decode was stopped because its result is no longer wanted.
inline constexpr int kJpegStopped = -1;

// A picture as it is shown: a photo whose EXIF block records an orientation (see
// jpeg_orientation.h) is turned upright, so width and height are swapped for orientations 5-8.
struct JpegInfo {
    int width { 0 };  // upright
    int height { 0 }; // upright
    bool grayscale { false };
    bool progressive { false };
    int orientation { 1 }; // 1-8; 1 also for no, or a malformed, EXIF block
};

// Reads and validates the header of a complete JPEG stream. Throws JpegError.
JpegInfo ReadJpegHeader(std::span<const std::uint8_t> data);

// What one decode may cost. A picture file is untrusted: a few hundred bytes can claim
// 65500 x 65500 pixels or thousands of scans, so the decoder refuses work beyond these.
struct JpegLimits {
    // The codec's working memory (a progressive picture keeps all its coefficients, two bytes
    // each) plus the decoded pixels.
    std::size_t maxMemoryBytes { 64u << 20 };
    // Blocks of 8 x 8 samples. Each block takes at least two bits of a complete stream, so a
    // larger count comes from a stream cut short (the codec makes up the missing blocks, which
    // costs time all the same) or a false header; up to this many are allowed whatever the data.
    long long minBlocksAllowed { 4'000'000 };
    long long blocksPerByte { 4 };
    // Scans of a progressive (or multi-scan) picture.
    int maxScans { 200 };
    // Blocks that the scans visit again after every block was visited once. An empty scan over
    // a large picture costs as much as a real one, so the visits must be paid for by the data:
    // a real progressive photograph's ten or so scans come with at least a byte of data for every
    // few blocks they revisit. Up to minRevisitsAllowed (about a tenth of a second) are allowed
    // whatever the data.
    long long minRevisitsAllowed { 2'000'000 };
    long long revisitsPerByte { 4 };
    // Set from another thread to stop the decode at its next row; the decode then ends with
    // kJpegStopped.
    const std::atomic<bool>* stop { nullptr };
};

struct JpegImage {
    Bitmap pixels;         // the decode's target size; rows past decodedRows hold no picture (black)
    int decodedRows { 0 }; // how many upright rows from the top are decoded
    int errorCode { 0 };   // 0, or the JpegError code of the fault that stopped decoding
};

// Decodes a stream into its upright picture (see JpegInfo) at targetWidth x targetHeight, scaled
// without smoothing: target pixel (x, y) shows upright pixel (x * width / targetWidth,
// y * height / targetHeight), as a nearest-neighbour stretch of the full-size upright picture
// would. A target of 0 x 0 means the picture's own (upright) size. When the picture is at least
// twice the target in both directions the codec decodes it at a reduced scale (1/2, 1/4 or 1/8),
// so each target pixel takes the colour of the small block around that picture pixel; smaller
// pictures are decoded at full size, pixel for pixel.
// Warnings (data cut short, for one) are ignored: missing data decodes as the codec fills it in.
// A fatal fault, or a limit reached, stops decoding and the fault's code is returned, not thrown.
// What was decoded before it is kept as far as it makes whole upright rows from the top: the codec
// delivers the stored rows top to bottom, which are the upright rows top to bottom only for
// orientations 1 and 2. For the others (turned, or mirrored top to bottom) even the first upright
// row needs the last stored row, so a decode stopped before the end has decodedRows 0 and all its
// pixels black.
JpegImage DecodeJpeg(std::span<const std::uint8_t> data, int targetWidth = 0, int targetHeight = 0,
    const JpegLimits& limits = {});

}
