#pragma once

#include "forms/types.h"
#include "gfx/color.h"

namespace forms {

// A system colour's pixels, from one table of defaults chosen for a Linux desktop, since there is
// no user setting to read them from.
gfx::Color SystemColorToRgb(TColor color);

// Resolves a colour to pixels.
inline gfx::Color ColorToRgb(TColor color)
{
    if ((color & clSystemColor) != 0)
        return SystemColorToRgb(color);
    return gfx::Rgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}
