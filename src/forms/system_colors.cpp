#include "forms/system_colors.h"

#include <array>

namespace forms {

namespace {

struct SystemColor {
    int index;
    gfx::Color rgb;
};

constexpr std::array kSystemColors {
    SystemColor { 1, gfx::Rgb(58, 110, 165) },   // desktop background: a calm slate blue
    SystemColor { 2, gfx::Rgb(10, 36, 106) },    // active caption
    SystemColor { 5, gfx::Rgb(255, 255, 255) },  // window
    SystemColor { 6, gfx::Rgb(0, 0, 0) },        // window frame
    SystemColor { 8, gfx::Rgb(0, 0, 0) },        // window text
    SystemColor { 9, gfx::Rgb(255, 255, 255) },  // caption text
    SystemColor { 13, gfx::Rgb(10, 36, 106) },   // highlight
    SystemColor { 14, gfx::Rgb(255, 255, 255) }, // highlight text
    SystemColor { 15, gfx::Rgb(236, 233, 216) }, // button face
    SystemColor { 16, gfx::Rgb(172, 168, 153) }, // button shadow
    SystemColor { 17, gfx::Rgb(128, 128, 128) }, // grey text
    SystemColor { 18, gfx::Rgb(0, 0, 0) },       // button text
    SystemColor { 20, gfx::Rgb(255, 255, 255) }, // button highlight
    SystemColor { 21, gfx::Rgb(113, 111, 100) }, // 3-D dark shadow
    SystemColor { 22, gfx::Rgb(241, 239, 226) }, // 3-D light
    SystemColor { 27, gfx::Rgb(166, 202, 240) }, // right end of the active caption's gradient
};

}

gfx::Color SystemColorToRgb(TColor color)
{
    const int index = color & 0xFF;
    for (const SystemColor& c : kSystemColors) {
        if (c.index == index)
            return c.rgb;
    }
    return gfx::Rgb(0, 0, 0);
}

}
