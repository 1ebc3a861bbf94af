#pragma once

#include "forms/types.h"
#include "gfx/color.h"

namespace forms {

// Resolves a colour to pixels. System colours come from one table of defaults chosen for a Linux
// desktop, since there is no user setting to read them from.
gfx::Color ColorToRgb(TColor color);

}
