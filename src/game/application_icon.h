#pragma once

#include "gfx/bitmap.h"

namespace Unit15 {

// The program's 32 x 32 icon, ARGB.
gfx::Bitmap ApplicationIcon();

}
