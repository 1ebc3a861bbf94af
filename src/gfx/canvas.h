#pragma once

#include "gfx/bitmap.h"
#include "gfx/color.h"
#include "gfx/ellipse_shape.h"
#include "gfx/pixel_view.h"
#include "gfx/rect.h"

#include <cstdint>
#include <string_view>

namespace gfx {

class Font;

// Draws into a Bitmap, or pixels held elsewhere, through a local coordinate system (an origin
// inside the pixels) and a clip rectangle. Every operation is clipped to the clip rectangle and to
// the pixels' bounds.
class Canvas {
public:
    Canvas(Bitmap& target, Rect clip);
    Canvas(PixelView target, Rect clip);

    // A canvas whose local (0, 0) lies at `origin` of this one, clipped further to `localClip`
    // (given in the new canvas's coordinates).
    Canvas Sub(Point origin, Rect localClip) const;

    // The clip rectangle in local coordinates.
    Rect Clip() const;

    void FillRect(Rect r, Color c);
    // Opaque copy at natural size with the source's top-left pixel at `at`.
    void DrawBitmap(const Bitmap& src, Point at);
    // Only the first `rows` rows of the source count; the rest of the source is left undrawn.
    void DrawBitmapRows(const Bitmap& src, Point at, int rows);
    // Scales the source into `dst` without smoothing: each destination pixel takes the colour of
    // source pixel (dx * srcW / dstW, dy * srcH / dstH). Source rows at or past `rows` are not drawn.
    void StretchBitmap(const Bitmap& src, Rect dst, int rows);
    // The ellipse inscribed in `box`, filled with `brush` and outlined 1 pixel wide with `pen`.
    void Ellipse(Rect box, Color pen, Color brush);
    // The same with the rows worked out beforehand, the box's top-left corner at `at`.
    void Ellipse(const EllipseShape& shape, Point at, Color pen, Color brush);
    // Copies the pixels of `src` (the size of `shape`'s box, top-left at `at`) that the ellipse
    // covers, one run a row: an ellipse drawn once into `src` is drawn again this way.
    void CopyEllipse(const Bitmap& src, const EllipseShape& shape, Point at);
    void HLine(int x, int y, int length, Color c);
    void VLine(int x, int y, int length, Color c);
    // A 1-pixel rectangle outline along the inside of `r`.
    void FrameRect(Rect r, Color c);
    // A dotted focus rectangle along the inside of `r` (every other pixel).
    void DottedFrame(Rect r, Color c);
    // UTF-8 text, its top-left corner at `at` (the top of the font's line), anti-aliased.
    void Text(const Font& font, Point at, std::string_view utf8, Color c);
    // Blends `c` into the canvas through an 8-bit coverage mask (0 leaves the pixel, 255 paints
    // it opaque) of `width` x `height` whose top-left pixel lies at `at`; `pitch` is the number
    // of bytes from one mask row to the next. Fonts draw their glyphs with it.
    void BlendMask(Point at, const std::uint8_t* mask, int width, int height, int pitch, Color c);

private:
    void EllipseRun(const Rect& placed, int y, const EllipseRowRuns& row, const Rect& vis, Color pen, Color brush);

    PixelView m_target;
    Point m_origin {};
    Rect m_clip {}; // in target coordinates
};

}
