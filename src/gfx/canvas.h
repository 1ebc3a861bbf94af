#pragma once

#include "gfx/bitmap.h"
#include "gfx/color.h"
#include "gfx/ellipse_shape.h"
#include "gfx/pixel_view.h"
#include "gfx/rect.h"
#include "gfx/scale.h"

#include <cstdint>
#include <string_view>

namespace gfx {

class Font;

// Draws into a Bitmap, or pixels held elsewhere, through a local coordinate system (an origin
// inside the pixels) and a clip rectangle. Every operation is clipped to the clip rectangle and to
// the pixels' bounds.
//
// A canvas has a scale (see gfx::Scale for the rule that places local pixels on device pixels),
// so a program laid out in its own pixels is drawn at the resolution of a high-density display.
// Lines, frames and fills cover the device pixels of their local ones; text is drawn by the font
// engine at the scaled size, ellipses are worked out at device resolution with a pen
// Scale::PenWidth() pixels wide, and enlarged pictures are filtered. At scale 1 local and device
// pixels are the same.
//
// The rule is applied to coordinates from the canvas that the first one was made for (the
// frame): a canvas made with Sub or Offscreen keeps those, so that a rectangle covers the same
// device pixels through whichever canvas it is painted.
class Canvas {
public:
    Canvas(Bitmap& target, Rect clip);
    Canvas(PixelView target, Rect clip);
    // A canvas of the given scale; `deviceClip` is in the target's pixels.
    Canvas(PixelView target, Rect deviceClip, gfx::Scale scale)
        : m_target(target)
        , m_clip(target.Empty() ? Rect {} : deviceClip.Intersect(target.Bounds()))
        , m_scale(scale)
    {
    }

    // A canvas whose local (0, 0) lies at `origin` of this one, clipped further to `localClip`
    // (given in the new canvas's coordinates).
    Canvas Sub(Point origin, Rect localClip) const
    {
        Canvas sub(*this);
        sub.m_offset = { m_offset.x + origin.x, m_offset.y + origin.y };
        sub.m_clip = m_clip.Intersect(sub.ToTarget(localClip));
        return sub;
    }
    // A canvas on `pixels`, which stand for the device pixels that `local` covers here (they are
    // DeviceRect(local)'s size): what is painted into it and then copied to DeviceRect(local)'s
    // top-left corner is what painting here would have left. Local coordinates stay this canvas's.
    Canvas Offscreen(PixelView pixels, Rect local) const
    {
        const Rect device = DeviceRect(local);
        Canvas offscreen(pixels, pixels.Bounds(), m_scale);
        offscreen.m_base = { m_base.x - device.x, m_base.y - device.y };
        offscreen.m_offset = m_offset;
        return offscreen;
    }

    // The clip rectangle in local coordinates (every local pixel the device clip touches).
    Rect Clip() const { return m_scale == 1 ? m_clip.Translated(-m_base.x - m_offset.x, -m_base.y - m_offset.y) : ScaledClip(); }
    gfx::Scale Scale() const { return m_scale; }
    // The target pixels that a local rectangle covers (unclipped).
    Rect DeviceRect(Rect local) const { return ToTarget(local); }

    void FillRect(Rect r, Color c);
    // Opaque copy of device pixels, one for one, with the source's top-left pixel at `at`.
    void DrawBitmap(const Bitmap& src, Point at);
    // Only the first `rows` rows of the source count; the rest of the source is left undrawn.
    void DrawBitmapRows(const Bitmap& src, Point at, int rows);
    // Scales the source into `dst` (the device pixels it covers). At scale 1 without smoothing:
    // each destination pixel takes the colour of source pixel (dx * srcW / dstW, dy * srcH / dstH).
    // At a larger scale a picture of another size is filtered bilinearly, as suits a photograph.
    // Source rows at or past `rows` are not drawn.
    void StretchBitmap(const Bitmap& src, Rect dst, int rows);
    // The ellipse inscribed in `box`, filled with `brush` and outlined 1 pixel wide with `pen`.
    void Ellipse(Rect box, Color pen, Color brush);
    // The same with the rows worked out beforehand in device pixels (see ShapeFor), the box's
    // top-left corner at `at`.
    void Ellipse(const EllipseShape& shape, Point at, Color pen, Color brush);
    // The device-pixel shape of the ellipse inscribed in `box` of this canvas (its device size
    // may depend on where the box lies).
    EllipseShape ShapeFor(Rect box) const;
    void HLine(int x, int y, int length, Color c);
    void VLine(int x, int y, int length, Color c);
    // A 1-pixel rectangle outline along the inside of `r`.
    void FrameRect(Rect r, Color c);
    // A dotted focus rectangle along the inside of `r` (every other pixel).
    void DottedFrame(Rect r, Color c);
    // UTF-8 text, its top-left corner at `at` (the top of the font's line), anti-aliased.
    void Text(const Font& font, Point at, std::string_view utf8, Color c);
    // Blends `c` into the canvas through an 8-bit coverage mask (0 leaves the pixel, 255 paints
    // it opaque) of `width` x `height` device pixels whose top-left pixel lies at `at`; `pitch` is
    // the number of bytes from one mask row to the next. Fonts draw their glyphs with it.
    void BlendMask(Point at, const std::uint8_t* mask, int width, int height, int pitch, Color c);

private:
    // A local rectangle or point in target coordinates.
    Rect ToTarget(Rect r) const { return m_scale.ToDevice(r.Translated(m_offset.x, m_offset.y)).Translated(m_base.x, m_base.y); }
    Point ToTarget(Point p) const { return { m_base.x + m_scale.ToDevice(p.x + m_offset.x), m_base.y + m_scale.ToDevice(p.y + m_offset.y) }; }
    // Row y of an ellipse placed at `placed`, within `vis`: its outline in `pen`, its inside in `brush`.
    void EllipseRun(const Rect& placed, int y, const EllipseRowRuns& row, const Rect& vis, Color pen, Color brush);
    // Columns [left, right) of `placed` on row y, within `vis`, in colour `c`.
    void ClippedRun(const Rect& placed, int y, int left, int right, const Rect& vis, Color c);
    void CopyRows(const Bitmap& src, Point placedAt, int rows);
    void NearestStretch(const Bitmap& src, const Rect& placed, int rows);
    void BilinearStretch(const Bitmap& src, const Rect& placed, int rows);
    void ScaledDottedFrame(Rect r, Color c);
    // Clip() at a scale other than 1.
    Rect ScaledClip() const;

    PixelView m_target;
    // Local point p lies at target point m_base + ToDevice(p + m_offset): m_offset is the local
    // origin in the coordinates of the canvas the rule is applied in, m_base where that one's
    // (0, 0) lies in the target.
    Point m_base {};
    Point m_offset {};
    Rect m_clip {}; // in target coordinates
    gfx::Scale m_scale {};
};

}
