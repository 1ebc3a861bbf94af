#pragma once

#include <cstdint>

namespace gfx {

// Pixels and colours are XRGB8888: 0x00RRGGBB in one 32-bit word.
using Color = std::uint32_t;

constexpr Color Rgb(int r, int g, int b)
{
    return (static_cast<Color>(r & 0xFF) << 16) | (static_cast<Color>(g & 0xFF) << 8) | static_cast<Color>(b & 0xFF);
}
constexpr int RedOf(Color c) { return (c >> 16) & 0xFF; }
constexpr int GreenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Color c) { return c & 0xFF; }

}
