#pragma once

#include "gfx/rect.h"
#include "gfx/scale.h"

namespace desktop {

// How the program's own (logical) pixels lie on the display's (device) pixels at the desktop's
// scale, by gfx::Scale's rule, applied from the device work area's top-left corner. The logical
// work area holds the logical pixels that fit whole in the device work area; its top-left corner
// lies on the device work area's, and a window that reaches the logical work area's right or
// bottom edge reaches the device work area's, so that the device pixels left over (fewer than a
// logical pixel's worth) are covered too.
struct DisplayMapping {
    gfx::Scale scale {};
    gfx::Rect deviceArea {};

    gfx::Rect LogicalArea() const;
    // A rectangle in logical screen coordinates to the device pixels it covers.
    gfx::Rect ToDevice(gfx::Rect logical) const;
    // A rectangle of device screen pixels to logical pixels: each edge to the logical pixel that
    // its device pixel lies in (its place rounded down, its right and bottom edges too).
    gfx::Rect ToLogical(gfx::Rect device) const;
};

}
