#include "gfx/canvas.h"

#include "gfx/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace gfx {

// Every operation below works in target (bitmap) coordinates: it translates its arguments by
// m_origin, intersects them with m_clip (which always lies inside the bitmap) and then runs plain
// row-wise loops over the bitmap's memory.

namespace {

// `length` pixels of colour `c` starting at `p`.
inline void FillRun(Color* p, int length, Color c)
{
    std::fill_n(p, length, c);
}

// Blends `c` over `dst` with coverage `a` (1..254): each channel is
// (c * a + dst * (255 - a)) / 255, rounded. Red and blue are done together in one word.
inline Color BlendPixel(Color dst, Color c, unsigned a)
{
    const unsigned inv = 255 - a;
    std::uint32_t rb = (c & 0xFF00FFu) * a + (dst & 0xFF00FFu) * inv + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = ((c >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * inv + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return rb | (g << 8);
}


}

Canvas::Canvas(Bitmap& target, Rect clip)
    : Canvas(PixelView(target), clip)
{
}

Canvas::Canvas(PixelView target, Rect clip)
    : m_target(target)
    , m_clip(target.Empty() ? Rect {} : clip.Intersect(target.Bounds()))
{
}

Canvas Canvas::Sub(Point origin, Rect localClip) const
{
    Canvas sub(*this);
    sub.m_origin = { m_origin.x + origin.x, m_origin.y + origin.y };
    sub.m_clip = m_clip.Intersect(localClip.Translated(sub.m_origin.x, sub.m_origin.y));
    return sub;
}

Rect Canvas::Clip() const
{
    return m_clip.Translated(-m_origin.x, -m_origin.y);
}

void Canvas::FillRect(Rect r, Color c)
{
    const Rect vis = r.Translated(m_origin.x, m_origin.y).Intersect(m_clip);
    if (vis.Empty())
        return;
    for (int y = vis.y; y < vis.Bottom(); ++y)
        FillRun(m_target.Row(y) + vis.x, vis.w, c);
}

void Canvas::DrawBitmap(const Bitmap& src, Point at)
{
    DrawBitmapRows(src, at, src.Height());
}

void Canvas::DrawBitmapRows(const Bitmap& src, Point at, int rows)
{
    rows = std::clamp(rows, 0, src.Height());
    if (src.Width() <= 0 || rows == 0)
        return;
    const Rect placed { at.x + m_origin.x, at.y + m_origin.y, src.Width(), rows };
    const Rect vis = placed.Intersect(m_clip);
    if (vis.Empty())
        return;
    const int sx = vis.x - placed.x;
    const std::size_t bytes = static_cast<std::size_t>(vis.w) * sizeof(Color);
    for (int y = vis.y; y < vis.Bottom(); ++y)
        std::memcpy(m_target.Row(y) + vis.x, src.Row(y - placed.y) + sx, bytes);
}

void Canvas::StretchBitmap(const Bitmap& src, Rect dst, int rows)
{
    rows = std::clamp(rows, 0, src.Height());
    if (src.Width() <= 0 || rows == 0 || dst.Empty())
        return;
    // At natural size every destination pixel is its own source pixel: a plain copy of rows.
    if (dst.w == src.Width() && dst.h == src.Height()) {
        DrawBitmapRows(src, { dst.x, dst.y }, rows);
        return;
    }
    const Rect placed = dst.Translated(m_origin.x, m_origin.y);
    const Rect vis = placed.Intersect(m_clip);
    if (vis.Empty())
        return;

    const long long srcW = src.Width();
    const long long srcH = src.Height();
    const long long dstW = placed.w;
    const long long dstH = placed.h;

    // Source column of the first visible destination column, and the exact stepping of
    // dx * srcW / dstW from one column to the next (quotient and remainder), so the inner loop
    // has no division.
    const long long firstNum = static_cast<long long>(vis.x - placed.x) * srcW;
    const int firstSx = static_cast<int>(firstNum / dstW);
    const long long firstRem = firstNum % dstW;
    const int stepQ = static_cast<int>(srcW / dstW);
    const long long stepR = srcW % dstW;
    const std::size_t rowBytes = static_cast<std::size_t>(vis.w) * sizeof(Color);

    int prevSy = -1;
    const Color* prevOut = nullptr;
    for (int y = vis.y; y < vis.Bottom(); ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y - placed.y) * srcH / dstH);
        if (sy >= rows)
            break; // sy grows with y: every later row is past `rows` too
        Color* out = m_target.Row(y) + vis.x;
        if (sy == prevSy) {
            std::memcpy(out, prevOut, rowBytes);
            continue;
        }
        const Color* in = src.Row(sy);
        int sx = firstSx;
        long long rem = firstRem;
        for (int i = 0; i < vis.w; ++i) {
            out[i] = in[sx];
            sx += stepQ;
            rem += stepR;
            if (rem >= dstW) {
                rem -= dstW;
                ++sx;
            }
        }
        prevSy = sy;
        prevOut = out;
    }
}

void Canvas::Ellipse(Rect box, Color pen, Color brush)
{
    if (box.Empty())
        return;
    const Rect placed = box.Translated(m_origin.x, m_origin.y);
    const Rect vis = placed.Intersect(m_clip);
    for (int y = vis.y; y < vis.Bottom(); ++y)
        EllipseRun(placed, y, EllipseRowRuns(box.w, box.h, y - placed.y), vis, pen, brush);
}

void Canvas::Ellipse(const EllipseShape& shape, Point at, Color pen, Color brush)
{
    const Rect placed { at.x + m_origin.x, at.y + m_origin.y, shape.Width(), shape.Height() };
    const Rect vis = placed.Intersect(m_clip);
    for (int y = vis.y; y < vis.Bottom(); ++y)
        EllipseRun(placed, y, shape.Row(y - placed.y), vis, pen, brush);
}

void Canvas::CopyEllipse(const Bitmap& src, const EllipseShape& shape, Point at)
{
    const Rect placed { at.x + m_origin.x, at.y + m_origin.y, std::min(shape.Width(), src.Width()), std::min(shape.Height(), src.Height()) };
    const Rect vis = placed.Intersect(m_clip);
    for (int y = vis.y; y < vis.Bottom(); ++y) {
        const EllipseRowRuns& row = shape.Row(y - placed.y);
        const int a = std::max(row.left + placed.x, vis.x);
        const int b = std::min(row.right + placed.x, vis.Right());
        if (a < b)
            std::memcpy(m_target.Row(y) + a, src.Row(y - placed.y) + (a - placed.x), static_cast<std::size_t>(b - a) * sizeof(Color));
    }
}

void Canvas::EllipseRun(const Rect& placed, int y, const EllipseRowRuns& row, const Rect& vis, Color pen, Color brush)
{
    auto run = [&](int a, int b, Color c) {
        a = std::max(a + placed.x, vis.x);
        b = std::min(b + placed.x, vis.Right());
        if (a < b)
            FillRun(m_target.Row(y) + a, b - a, c);
    };
    run(row.left, row.innerLeft, pen);
    run(row.innerLeft, row.innerRight, brush);
    run(row.innerRight, row.right, pen);
}

void Canvas::HLine(int x, int y, int length, Color c)
{
    FillRect({ x, y, length, 1 }, c);
}

void Canvas::VLine(int x, int y, int length, Color c)
{
    FillRect({ x, y, 1, length }, c);
}

void Canvas::FrameRect(Rect r, Color c)
{
    if (r.Empty())
        return;
    HLine(r.x, r.y, r.w, c);
    if (r.h > 1)
        HLine(r.x, r.Bottom() - 1, r.w, c);
    if (r.h > 2) {
        VLine(r.x, r.y + 1, r.h - 2, c);
        if (r.w > 1)
            VLine(r.Right() - 1, r.y + 1, r.h - 2, c);
    }
}

void Canvas::DottedFrame(Rect r, Color c)
{
    // A checkerboard through the outline: pixel (x, y) is drawn when (x - r.x) + (y - r.y) is
    // even, so the top-left corner is drawn and the dots keep their rhythm around the corners.
    if (r.Empty())
        return;
    const Rect placed = r.Translated(m_origin.x, m_origin.y);
    const Rect& clip = m_clip;

    auto dottedRow = [&](int y) {
        if (y < clip.y || y >= clip.Bottom())
            return;
        int x = std::max(placed.x, clip.x);
        const int end = std::min(placed.Right(), clip.Right());
        if (((x - placed.x) + (y - placed.y)) & 1)
            ++x;
        Color* row = m_target.Row(y);
        for (; x < end; x += 2)
            row[x] = c;
    };
    auto dottedColumn = [&](int x, int top, int bottom) { // rows [top, bottom)
        if (x < clip.x || x >= clip.Right())
            return;
        int y = std::max(top, clip.y);
        const int end = std::min(bottom, clip.Bottom());
        if (((x - placed.x) + (y - placed.y)) & 1)
            ++y;
        for (; y < end; y += 2)
            m_target.Row(y)[x] = c;
    };

    dottedRow(placed.y);
    if (placed.h > 1)
        dottedRow(placed.Bottom() - 1);
    if (placed.h > 2) {
        dottedColumn(placed.x, placed.y + 1, placed.Bottom() - 1);
        if (placed.w > 1)
            dottedColumn(placed.Right() - 1, placed.y + 1, placed.Bottom() - 1);
    }
}

void Canvas::Text(const Font& font, Point at, std::string_view utf8, Color c)
{
    if (utf8.empty() || m_clip.Empty())
        return;
    font.Draw(*this, at.x, at.y, utf8, c);
}

void Canvas::BlendMask(Point at, const std::uint8_t* mask, int width, int height, int pitch, Color c)
{
    if (mask == nullptr || width <= 0 || height <= 0)
        return;
    const Rect placed { at.x + m_origin.x, at.y + m_origin.y, width, height };
    const Rect vis = placed.Intersect(m_clip);
    if (vis.Empty())
        return;
    c &= 0xFFFFFFu;
    const int mx = vis.x - placed.x;
    for (int y = vis.y; y < vis.Bottom(); ++y) {
        const std::uint8_t* m = mask + static_cast<std::ptrdiff_t>(y - placed.y) * pitch + mx;
        Color* out = m_target.Row(y) + vis.x;
        for (int i = 0; i < vis.w; ++i) {
            const unsigned a = m[i];
            if (a == 0)
                continue;
            out[i] = a == 255 ? c : BlendPixel(out[i], c, a);
        }
    }
}

}
