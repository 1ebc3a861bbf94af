#pragma once

#include "gfx/color.h"

#include <cstdint>
#include <optional>

namespace desktop {

// How a window's pixels are laid out when its format is not the paint target's XRGB8888: 16 or
// 32 bits a pixel in the machine's byte order, each channel a run of bits given by its mask (the
// 15- and 16-bit formats, and the 30-bit one with ten bits a channel).
struct WindowPixelFormat {
    int bitsPerPixel { 32 };
    std::uint32_t redMask { 0xFF0000 };
    std::uint32_t greenMask { 0x00FF00 };
    std::uint32_t blueMask { 0x0000FF };

    // True for XRGB8888 itself, which is painted into without conversion.
    bool IsPaintFormat() const;
    int BytesPerPixel() const { return bitsPerPixel / 8; }
};

// The format of a true-colour window of `bitsPerPixel` with the given channel masks, or nothing
// when the program cannot draw into it (fewer than five bits a channel, or a pixel size other
// than 16 or 32 bits).
std::optional<WindowPixelFormat> TrueColorFormat(int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

// Writes `count` XRGB8888 pixels as `format` pixels to `out`.
void ConvertPixels(const gfx::Color* pixels, int count, const WindowPixelFormat& format, unsigned char* out);

}
