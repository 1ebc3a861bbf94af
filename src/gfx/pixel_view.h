#pragma once

#include "gfx/bitmap.h"
#include "gfx/color.h"
#include "gfx/rect.h"

#include <cstddef>

namespace gfx {

// XRGB8888 pixels that belong to someone else, such as a window's surface: rows top to bottom,
// `pitch` pixels from the start of one row to the start of the next.
struct PixelView {
    Color* pixels { nullptr };
    int width { 0 };
    int height { 0 };
    std::ptrdiff_t pitch { 0 };

    PixelView() = default;
    PixelView(Color* pixels, int width, int height, std::ptrdiff_t pitch)
        : pixels(pixels)
        , width(width)
        , height(height)
        , pitch(pitch)
    {
    }
    // The whole of a bitmap, which must outlive the view and keep its size.
    explicit PixelView(Bitmap& bitmap)
        : PixelView(bitmap.Empty() ? nullptr : bitmap.Row(0), bitmap.Width(), bitmap.Height(), bitmap.Width())
    {
    }

    bool Empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
    Rect Bounds() const { return { 0, 0, width, height }; }
    Color* Row(int y) const { return pixels + y * pitch; }
};

}
