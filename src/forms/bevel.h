#pragma once

#include "gfx/canvas.h"

namespace forms {

// The standard 3-D frames, two pixels wide, drawn along the inside of a rectangle.
void PaintRaisedFrame(gfx::Canvas& canvas, gfx::Rect r);
void PaintSunkenButtonFrame(gfx::Canvas& canvas, gfx::Rect r);
// The sunken frame of an edit box.
void PaintSunkenFrame(gfx::Canvas& canvas, gfx::Rect r);

}
