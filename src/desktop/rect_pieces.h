#pragma once

#include "gfx/rect.h"

#include <vector>

namespace desktop {

// Cuts `hole` out of the rectangles in `pieces`: each piece that meets it gives way to up to
// four pieces around it (a band above, a band below, and what is left and right of the hole
// between them). Pieces stay apart from each other; their order changes.
void CutOut(std::vector<gfx::Rect>& pieces, gfx::Rect hole);

}
