/*
 * Sizes the pixel block; the sized constructor goes through Resize, which treats negative sizes as
 * zero and refills all pixels.
 */
#include "gfx/bitmap.h"

namespace gfx {

namespace {

// A negative size means an empty bitmap.
int NonNegative(int v) { return v > 0 ? v : 0; }

}

Bitmap::Bitmap(PixelRole role)
    : m_pixels(LargePageAllocator<Color>(role))
{
}

Bitmap::Bitmap(int width, int height, Color fill, PixelRole role)
    : m_pixels(LargePageAllocator<Color>(role))
{
    Resize(width, height, fill);
}

void Bitmap::Resize(int width, int height, Color fill)
{
    width = NonNegative(width);
    height = NonNegative(height);
    // Widened before multiplying, so that a large area does not overflow int.
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    m_width = width;
    m_height = height;
}

}
