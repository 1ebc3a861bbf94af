#pragma once

#include "gfx/color.h"
#include "gfx/large_page_allocator.h"
#include "gfx/rect.h"

#include <cstdint>
#include <vector>

namespace gfx {

// A block of XRGB8888 pixels, rows top to bottom, no padding between rows. A frame that is
// painted into is made with PixelRole::PaintTarget; other blocks hold pictures.
class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(PixelRole role);
    Bitmap(int width, int height, Color fill = 0, PixelRole role = PixelRole::Picture);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Rect Bounds() const { return { 0, 0, m_width, m_height }; }
    bool Empty() const { return m_width <= 0 || m_height <= 0; }

    Color* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const Color* Row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    Color Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, Color c) { Row(y)[x] = c; }

    // Changes the size; the contents are undefined afterwards except that they are `fill` when given.
    void Resize(int width, int height, Color fill = 0);

private:
    std::vector<Color, LargePageAllocator<Color>> m_pixels;
    int m_width { 0 };
    int m_height { 0 };
};

}
