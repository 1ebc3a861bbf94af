#pragma once

#include "gfx/canvas.h"

namespace forms {

// A picture's contents, of some kind (JPEG is the one the program reads).
class TGraphic {
public:
    virtual ~TGraphic() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() == 0 || Height() == 0; }
    // Draws the picture scaled into `dest` without smoothing; at natural size when `dest` has
    // the picture's size. A fault found while drawing is thrown after drawing what can be drawn.
    virtual void Draw(gfx::Canvas& canvas, gfx::Rect dest) = 0;
    // Whether drawing covers every pixel of the destination, so that nothing beneath needs
    // painting. False while that is not known without decoding.
    virtual bool Opaque() const { return false; }
};

}
