#pragma once

#include "gfx/bitmap.h"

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

struct JpegInfo {
    int width { 0 };
    int height { 0 };
    bool grayscale { false };
    bool progressive { false };
};

// Reads and validates the header of a complete JPEG stream. Throws JpegError.
JpegInfo ReadJpegHeader(std::span<const std::uint8_t> data);

struct JpegImage {
    Bitmap pixels;        // full size; rows past decodedRows hold no picture
    int decodedRows { 0 }; // how many rows from the top the codec delivered
    int errorCode { 0 };   // 0, or the JpegError code of the fault that stopped decoding
};

// Decodes a whole stream at full size. Warnings (data cut short, for one) are ignored: missing
// data decodes as the codec fills it in. A fatal fault stops decoding; what was decoded before
// it is kept and the fault's code is returned, not thrown.
JpegImage DecodeJpeg(std::span<const std::uint8_t> data);

}
