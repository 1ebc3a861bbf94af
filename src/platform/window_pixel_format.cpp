/*
 * Checks whether a window's channel masks can be drawn into, and converts painted pixels to that
 * layout. TrueColorFormat accepts or refuses the masks; ConvertPixels checks nothing itself and
 * relies on those limits on width, overlap and pixel size.
 */
#include "platform/window_pixel_format.h"

#include <bit>
#include <cstring>

namespace desktop {

namespace {

// One channel of the window's format: where its bits start and how many there are.
struct Channel {
    int shift;
    int width;

    explicit Channel(std::uint32_t mask)
        : shift(mask ? std::countr_zero(mask) : 0)
        , width(std::popcount(mask))
    {
    }

    // An 8-bit value in this channel, widened by repeating its top bits so that 255 stays full.
    std::uint32_t Place(std::uint32_t value) const
    {
        // Widths of 5 to 16 keep the shift counts from going negative. At width 5, 255 becomes 255
        // >> 3 = 31; at width 10 it becomes 1020 | 3 = 1023.
        std::uint32_t scaled = width <= 8 ? value >> (8 - width) : (value << (width - 8)) | (value >> (16 - width));
        return scaled << shift;
    }
};

bool Contiguous(std::uint32_t mask)
{
    // A solid run plus one is a power of two: 0x7E0 shifts down to 0x3F, giving 0x40. A gap leaves
    // several bits set, and a full 32-bit mask wraps to 0 and fails.
    return mask && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

}

bool WindowPixelFormat::IsPaintFormat() const
{
    return bitsPerPixel == 32 && redMask == 0xFF0000 && greenMask == 0x00FF00 && blueMask == 0x0000FF;
}

std::optional<WindowPixelFormat> TrueColorFormat(int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask)
{
    if (bitsPerPixel != 16 && bitsPerPixel != 32)
        return std::nullopt;
    for (std::uint32_t mask : { redMask, greenMask, blueMask }) {
        int width = std::popcount(mask);
        if (!Contiguous(mask) || width < 5 || width > 16 || (bitsPerPixel == 16 && mask > 0xFFFF))
            return std::nullopt;
    }
    // ConvertPixels ORs the channels together, so a shared bit would mix two colours.
    if ((redMask & greenMask) || (redMask & blueMask) || (greenMask & blueMask))
        return std::nullopt;
    return WindowPixelFormat { bitsPerPixel, redMask, greenMask, blueMask };
}

void ConvertPixels(const gfx::Color* pixels, int count, const WindowPixelFormat& format, unsigned char* out)
{
    const Channel red(format.redMask);
    const Channel green(format.greenMask);
    const Channel blue(format.blueMask);
    for (int i = 0; i < count; ++i) {
        const gfx::Color c = pixels[i];
        const std::uint32_t value = red.Place(gfx::RedOf(c)) | green.Place(gfx::GreenOf(c)) | blue.Place(gfx::BlueOf(c));
        if (format.bitsPerPixel == 16) {
            const std::uint16_t narrow = static_cast<std::uint16_t>(value);
            std::memcpy(out + 2 * i, &narrow, 2);
        } else {
            std::memcpy(out + 4 * i, &value, 4);
        }
    }
}

}
