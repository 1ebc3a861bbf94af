#include "gfx/canvas.h"

#include "gfx/font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gfx {

// Every operation below works in target (bitmap) coordinates: it places its arguments on the
// target (ToTarget, by the scale's rule), intersects them with m_clip (which always lies inside the bitmap) and then
// runs plain row-wise loops over the bitmap's memory.

namespace {

// `length` pixels of colour `c` from `out` on. Most runs are short (a flake's row), and for those a
// loop a pixel at a time costs more than the pixels: they are set four at a time, the last four
// overlapping the ones before.
[[gnu::always_inline]] inline void FillRun(Color* out, int length, Color c)
{
    if (length < 4) {
        for (int i = 0; i < length; ++i)
            out[i] = c;
        return;
    }
    using Four = Color __attribute__((vector_size(4 * sizeof(Color))));
    const Four four = { c, c, c, c };
    auto put = [&four](Color* at) { std::memcpy(at, &four, sizeof four); };
    if (length <= 8) {
        put(out);
        put(out + length - 4);
        return;
    }
    for (int i = 0; i < length - 8; i += 8) {
        put(out + i);
        put(out + i + 4);
    }
    put(out + length - 8);
    put(out + length - 4);
}

// Copies rows of `count` pixels, `rows` of them, from `in` on to `out` on, each row `inPitch` and
// `outPitch` pixels after the one before. The rows a tick repaints are short (a flake's old and
// new places, 4 to 16 pixels), and a call to memcpy for each costs more than its pixels: those
// are copied inline, four pixels at a time, the last four overlapping the ones before.
void CopyRowRuns(Color* out, std::ptrdiff_t outPitch, const Color* in, std::ptrdiff_t inPitch, int count, int rows)
{
    using Four = Color __attribute__((vector_size(4 * sizeof(Color))));
    auto copy = [](Color* to, const Color* from) {
        Four four;
        std::memcpy(&four, from, sizeof four);
        std::memcpy(to, &four, sizeof four);
    };
    const Color* end = in + rows * inPitch;
    if (count >= 4 && count <= 8) {
        for (; in != end; out += outPitch, in += inPitch) {
            copy(out, in);
            copy(out + count - 4, in + count - 4);
        }
    } else if (count > 8 && count <= 16) {
        for (; in != end; out += outPitch, in += inPitch) {
            copy(out, in);
            copy(out + 4, in + 4);
            copy(out + count - 8, in + count - 8);
            copy(out + count - 4, in + count - 4);
        }
    } else {
        const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(Color);
        for (; in != end; out += outPitch, in += inPitch)
            std::memcpy(out, in, bytes);
    }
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

// `w` / 256 of the way from `a` to `b`, per channel; the top byte is `a`'s.
inline Color Lerp(Color a, Color b, unsigned w)
{
    const unsigned inv = 256 - w;
    const std::uint32_t rb = (((a & 0xFF00FFu) * inv + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const std::uint32_t g = (((a & 0xFF00u) * inv + (b & 0xFF00u) * w) >> 8) & 0xFF00u;
    return (a & 0xFF000000u) | rb | g;
}

// The two source pixels a destination pixel lies between and the weight (0..256) of the second.
struct Sample {
    int first;
    int second;
    unsigned weight;
};

// Destination pixel `d` of `dstSize` stretched from `srcSize` source pixels: its centre,
// (d + 0.5) * srcSize / dstSize - 0.5 in the source, in steps of 1/256, kept inside the source.
Sample SampleAt(int d, int dstSize, int srcSize)
{
    const long long pos = ((2LL * d + 1) * srcSize * 256) / (2LL * dstSize) - 128;
    if (pos <= 0)
        return { 0, 0, 0 };
    const int first = static_cast<int>(pos >> 8);
    if (first >= srcSize - 1)
        return { srcSize - 1, srcSize - 1, 0 };
    return { first, first + 1, static_cast<unsigned>(pos & 255) };
}


}

Canvas::Canvas(Bitmap& target, Rect clip)
    : Canvas(PixelView(target), clip)
{
}

Canvas::Canvas(PixelView target, Rect clip)
    : Canvas(target, clip, 1)
{
}

Rect Canvas::ScaledClip() const
{
    if (m_clip.Empty())
        return {};
    const int left = m_scale.ToLogical(m_clip.x - m_base.x) - m_offset.x;
    const int top = m_scale.ToLogical(m_clip.y - m_base.y) - m_offset.y;
    const int right = m_scale.ToLogical(m_clip.Right() - 1 - m_base.x) + 1 - m_offset.x;
    const int bottom = m_scale.ToLogical(m_clip.Bottom() - 1 - m_base.y) + 1 - m_offset.y;
    return { left, top, right - left, bottom - top };
}

void Canvas::FillRect(Rect r, Color c)
{
    const Rect vis = ToTarget(r).Intersect(m_clip);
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
    CopyRows(src, ToTarget(at), std::clamp(rows, 0, src.Height()));
}

void Canvas::CopyRows(const Bitmap& src, Point placedAt, int rows)
{
    if (src.Width() <= 0 || rows <= 0)
        return;
    const Rect placed { placedAt.x, placedAt.y, src.Width(), rows };
    const Rect vis = placed.Intersect(m_clip);
    if (vis.Empty())
        return;
    CopyRowRuns(m_target.Row(vis.y) + vis.x, m_target.pitch, src.Row(vis.y - placed.y) + (vis.x - placed.x), src.Width(), vis.w, vis.h);
}

void Canvas::StretchBitmap(const Bitmap& src, Rect dst, int rows)
{
    rows = std::clamp(rows, 0, src.Height());
    if (src.Width() <= 0 || rows == 0 || dst.Empty())
        return;
    const Rect placed = ToTarget(dst);
    // At natural size every destination pixel is its own source pixel: a plain copy of rows.
    if (placed.w == src.Width() && placed.h == src.Height())
        CopyRows(src, { placed.x, placed.y }, rows);
    else if (m_scale == 1)
        NearestStretch(src, placed, rows);
    else
        BilinearStretch(src, placed, rows);
}

void Canvas::NearestStretch(const Bitmap& src, const Rect& placed, int rows)
{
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

void Canvas::BilinearStretch(const Bitmap& src, const Rect& placed, int rows)
{
    const Rect vis = placed.Intersect(m_clip);
    if (vis.Empty())
        return;
    // Destination column i takes the source columns either side of its centre's place in the
    // source, weighted by nearness (8 bits of fraction); the same for rows.
    std::vector<Sample> columns(static_cast<std::size_t>(vis.w));
    for (int i = 0; i < vis.w; ++i)
        columns[static_cast<std::size_t>(i)] = SampleAt(vis.x - placed.x + i, placed.w, src.Width());
    const std::size_t rowBytes = static_cast<std::size_t>(vis.w) * sizeof(Color);

    Sample prev { -1, -1, 0 };
    const Color* prevOut = nullptr;
    for (int y = vis.y; y < vis.Bottom(); ++y) {
        Sample row = SampleAt(y - placed.y, placed.h, src.Height());
        if (row.first >= rows)
            break; // later rows lie further down the source
        if (row.second >= rows)
            row = { row.first, row.first, 0 };
        Color* out = m_target.Row(y) + vis.x;
        if (row.first == prev.first && row.second == prev.second && row.weight == prev.weight) {
            std::memcpy(out, prevOut, rowBytes);
            continue;
        }
        const Color* upper = src.Row(row.first);
        const Color* lower = src.Row(row.second);
        for (int i = 0; i < vis.w; ++i) {
            const Sample& col = columns[static_cast<std::size_t>(i)];
            const Color top = Lerp(upper[col.first], upper[col.second], col.weight);
            const Color bottom = Lerp(lower[col.first], lower[col.second], col.weight);
            out[i] = Lerp(top, bottom, row.weight);
        }
        prev = row;
        prevOut = out;
    }
}

void Canvas::Ellipse(Rect box, Color pen, Color brush)
{
    if (box.Empty())
        return;
    const Rect placed = ToTarget(box);
    const Rect vis = placed.Intersect(m_clip);
    for (int y = vis.y; y < vis.Bottom(); ++y)
        EllipseRun(placed, y, EllipseRowRuns(placed.w, placed.h, y - placed.y, m_scale.PenWidth()), vis, pen, brush);
}

EllipseShape Canvas::ShapeFor(Rect box) const
{
    const Rect placed = ToTarget(box);
    return EllipseShape(placed.w, placed.h, m_scale.PenWidth());
}

void Canvas::Ellipse(const EllipseShape& shape, Point at, Color pen, Color brush)
{
    const Point p = ToTarget(at);
    const Rect placed { p.x, p.y, shape.Width(), shape.Height() };
    const Rect vis = placed.Intersect(m_clip);
    if (vis.Empty())
        return;
    if (pen == brush && vis == placed) {
        // One colour, all of it within the clip (a flake, mostly): one run a row, unclipped. In
        // locals, since the stores could alias the shape's or the target's fields.
        Color* out = m_target.Row(placed.y) + placed.x;
        const std::ptrdiff_t pitch = m_target.pitch;
        const EllipseRowRuns* row = &shape.Row(0);
        for (const EllipseRowRuns* end = row + placed.h; row != end; ++row, out += pitch)
            FillRun(out + row->left, row->right - row->left, pen);
        return;
    }
    for (int y = vis.y; y < vis.Bottom(); ++y) {
        const EllipseRowRuns& row = shape.Row(y - placed.y);
        if (pen == brush)
            ClippedRun(placed, y, row.left, row.right, vis, pen);
        else
            EllipseRun(placed, y, row, vis, pen, brush);
    }
}

void Canvas::EllipseRun(const Rect& placed, int y, const EllipseRowRuns& row, const Rect& vis, Color pen, Color brush)
{
    ClippedRun(placed, y, row.left, row.innerLeft, vis, pen);
    ClippedRun(placed, y, row.innerLeft, row.innerRight, vis, brush);
    ClippedRun(placed, y, row.innerRight, row.right, vis, pen);
}

void Canvas::ClippedRun(const Rect& placed, int y, int left, int right, const Rect& vis, Color c)
{
    const int a = std::max(left + placed.x, vis.x);
    const int b = std::min(right + placed.x, vis.Right());
    if (a < b)
        FillRun(m_target.Row(y) + a, b - a, c);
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
    if (m_scale != 1) {
        ScaledDottedFrame(r, c);
        return;
    }
    const Rect placed = ToTarget(r);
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

void Canvas::ScaledDottedFrame(Rect r, Color c)
{
    // The same dots as at scale 1, each covering the device pixels of its local pixel.
    auto dot = [&](int x, int y) {
        if ((((x - r.x) + (y - r.y)) & 1) == 0)
            FillRect({ x, y, 1, 1 }, c);
    };
    for (int x = r.x; x < r.Right(); ++x) {
        dot(x, r.y);
        if (r.h > 1)
            dot(x, r.Bottom() - 1);
    }
    for (int y = r.y + 1; y < r.Bottom() - 1; ++y) {
        dot(r.x, y);
        if (r.w > 1)
            dot(r.Right() - 1, y);
    }
}

void Canvas::Text(const Font& font, Point at, std::string_view utf8, Color c)
{
    if (utf8.empty() || m_clip.Empty())
        return;
    if (m_scale == 1) {
        font.Draw(*this, at.x, at.y, utf8, c);
        return;
    }
    // The font engine renders the text at the scaled size into device pixels.
    const Point placed = ToTarget(at);
    Canvas device(*this);
    device.m_scale = 1;
    device.m_base = {};
    device.m_offset = {};
    font.AtScale(m_scale).Draw(device, placed.x, placed.y, utf8, c);
}

void Canvas::BlendMask(Point at, const std::uint8_t* mask, int width, int height, int pitch, Color c)
{
    if (mask == nullptr || width <= 0 || height <= 0)
        return;
    const Point p = ToTarget(at);
    const Rect placed { p.x, p.y, width, height };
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
