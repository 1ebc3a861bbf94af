/*
 * Paints the button in layers, each over the one before: face, frame, caption, then focus
 * rectangle.
 */
#include "forms/push_button_look.h"

#include "forms/bevel.h"
#include "forms/system_colors.h"
#include "gfx/font.h"

namespace forms {

void PaintPushButton(gfx::Canvas& canvas, gfx::Rect r, const gfx::Font& font, std::string_view caption, bool pressed, bool focused, bool enabled)
{
    canvas.FillRect(r, ColorToRgb(clBtnFace));
    if (pressed)
        PaintSunkenButtonFrame(canvas, r);
    else
        PaintRaisedFrame(canvas, r);
    int offset = pressed ? 1 : 0;
    // A caption wider than the button starts left of it: 60 pixels of text in a 40-pixel button
    // begin at r.x - 10.
    gfx::Point at { r.x + (r.w - font.TextWidth(caption)) / 2 + offset, r.y + (r.h - font.LineHeight()) / 2 + offset };
    canvas.Text(font, at, caption, enabled ? ColorToRgb(clBtnText) : ColorToRgb(clGrayText));
    if (focused)
        canvas.DottedFrame({ r.x + 4, r.y + 4, r.w - 8, r.h - 8 }, ColorToRgb(clWindowText));
}

}
