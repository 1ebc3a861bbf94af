/*
 * Draws frames two pixels wide by passing four system colours to one shared routine. The raised
 * frame has its light colours at the top left. The two sunken frames put dark shades there, and
 * differ only in which dark shade is outermost.
 */
#include "forms/bevel.h"

#include "forms/system_colors.h"

namespace forms {

namespace {

// Two nested frames: each with one colour along the top and left, another along the bottom and
// right.
void PaintBevel(gfx::Canvas& canvas, gfx::Rect r, gfx::Color outerTopLeft, gfx::Color outerBottomRight, gfx::Color innerTopLeft, gfx::Color innerBottomRight)
{
    for (int i = 0; i < 2 && r.w > 1 && r.h > 1; ++i) {
        gfx::Color tl = i == 0 ? outerTopLeft : innerTopLeft;
        gfx::Color br = i == 0 ? outerBottomRight : innerBottomRight;
        canvas.HLine(r.x, r.y, r.w - 1, tl);
        canvas.VLine(r.x, r.y, r.h - 1, tl);
        // These lines run the full length and come last, so they own the bottom-left and top-right
        // corners.
        canvas.HLine(r.x, r.Bottom() - 1, r.w, br);
        canvas.VLine(r.Right() - 1, r.y, r.h, br);
        // A 3 x 3 rectangle shrinks to 1 x 1 here, which ends the loop without an inner frame.
        r = { r.x + 1, r.y + 1, r.w - 2, r.h - 2 };
    }
}

}

void PaintRaisedFrame(gfx::Canvas& canvas, gfx::Rect r)
{
    PaintBevel(canvas, r, ColorToRgb(cl3DLight), ColorToRgb(cl3DDkShadow), ColorToRgb(clBtnHighlight), ColorToRgb(clBtnShadow));
}

void PaintSunkenButtonFrame(gfx::Canvas& canvas, gfx::Rect r)
{
    PaintBevel(canvas, r, ColorToRgb(cl3DDkShadow), ColorToRgb(clBtnHighlight), ColorToRgb(clBtnShadow), ColorToRgb(cl3DLight));
}

void PaintSunkenFrame(gfx::Canvas& canvas, gfx::Rect r)
{
    PaintBevel(canvas, r, ColorToRgb(clBtnShadow), ColorToRgb(clBtnHighlight), ColorToRgb(cl3DDkShadow), ColorToRgb(cl3DLight));
}

}
