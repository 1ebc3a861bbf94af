// The window formats the frame is converted into at present time, and the ones refused.
#include "platform/window_pixel_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks which window formats are accepted, from their pixel size and channel masks, and what the
// frame's colours become in them. Each Case holds one format and the three pixel values expected
// after conversion.
struct Case {
    const char* name;
    int bits;
    std::uint32_t red, green, blue;
    // White, pure red and a mid grey (0x80 in every channel) in the window's format.
    std::uint32_t white, pureRed, grey;
};

TEST(WindowPixelFormat, ConvertsEachTrueColourFormatKeepingFullAndMidValues)
{
    // Grey 0x80 shows the scaling: five bits keep 0x80 >> 3 = 0x10, six keep 0x20, and ten give
    // 0x202, the top bits repeated below. Full channels must reach the mask's maximum, 0x3FF in
    // ten bits, where a plain shift would stop at 0x3FC.
    const Case cases[] = {
        { "16-bit 565", 16, 0xF800, 0x07E0, 0x001F, 0xFFFF, 0xF800, (0x10u << 11) | (0x20u << 5) | 0x10u },
        { "15-bit 555", 16, 0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x7C00, (0x10u << 10) | (0x10u << 5) | 0x10u },
        { "30-bit", 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0x3FFFFFFF, 0x3FF00000, (0x202u << 20) | (0x202u << 10) | 0x202u },
        { "24-bit BGR", 32, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x0000FF, 0x808080 },
    };
    const gfx::Color pixels[] = { gfx::Rgb(255, 255, 255), gfx::Rgb(255, 0, 0), gfx::Rgb(0x80, 0x80, 0x80) };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<desktop::WindowPixelFormat> format = desktop::TrueColorFormat(c.bits, c.red, c.green, c.blue);
        ASSERT_TRUE(format);
        EXPECT_FALSE(format->IsPaintFormat());
        std::vector<unsigned char> out(3 * format->BytesPerPixel());
        desktop::ConvertPixels(pixels, 3, *format, out.data());
        // Zeroed because a 16-bit pixel fills only two of the four bytes copied into.
        std::uint32_t got[3] {};
        for (int i = 0; i < 3; ++i)
            std::memcpy(&got[i], out.data() + i * format->BytesPerPixel(), format->BytesPerPixel());
        EXPECT_EQ(got[0], c.white);
        EXPECT_EQ(got[1], c.pureRed);
        EXPECT_EQ(got[2], c.grey);
    }
}

TEST(WindowPixelFormat, TheUsualFormatIsPaintedIntoAndUndrawableOnesAreRefused)
{
    // Only this row may be painted into directly; the accepted formats above need conversion.
    EXPECT_TRUE(desktop::TrueColorFormat(32, 0xFF0000, 0x00FF00, 0x0000FF)->IsPaintFormat());
    EXPECT_FALSE(desktop::TrueColorFormat(8, 0xE0, 0x1C, 0x03));              // 3-3-2 in 8 bits
    EXPECT_FALSE(desktop::TrueColorFormat(24, 0xFF0000, 0x00FF00, 0x0000FF)); // packed 24-bit pixels
    EXPECT_FALSE(desktop::TrueColorFormat(32, 0xFF0000, 0xFF0000, 0x0000FF)); // overlapping channels
    // The red mask has a gap between its two runs of bits.
    EXPECT_FALSE(desktop::TrueColorFormat(32, 0xF0F000, 0x00000F, 0x0F0000)); // broken mask
}

}
