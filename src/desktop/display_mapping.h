#pragma once

#include "gfx/rect.h"

namespace desktop {

// a / b rounded towards minus infinity (b > 0).
int FloorDiv(int a, int b);

// How the program's own (logical) pixels lie on the display's (device) pixels when the desktop is
// set to a whole scale: a logical pixel covers scale x scale device pixels. The logical work area
// is the device work area divided by the scale; its top-left corner lies on the device work
// area's, and a window that reaches the logical work area's right or bottom edge reaches the
// device work area's, so that a remainder of less than `scale` device pixels is covered too.
struct DisplayMapping {
    int scale { 1 };
    gfx::Rect deviceArea {};

    gfx::Rect LogicalArea() const;
    // A rectangle in logical screen coordinates to the device pixels it covers.
    gfx::Rect ToDevice(gfx::Rect logical) const;
    // A rectangle of device screen pixels to the logical pixels it covers whole (its place
    // rounded down, its right and bottom edges too).
    gfx::Rect ToLogical(gfx::Rect device) const;
};

}
