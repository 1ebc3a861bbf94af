// The reference check of the Desktop: the frame painted again from nothing, compared with the
// frame that the paints so far have left.
#include "desktop/desktop.h"

#include <cstdio>

namespace desktop {

void Desktop::CheckAgainstReference(const gfx::PixelView& target)
{
    if (target.Empty())
        return;
    if (m_reference.Width() != target.width || m_reference.Height() != target.height)
        m_reference.Resize(target.width, target.height);
    FirstFailure ignored; // the paint being checked has reported its own failures
    m_paintingReference = true;
    gfx::Rect whole = FrameRect();
    PaintFrameRects(gfx::PixelView(m_reference), { &whole, 1 }, ignored);
    m_paintingReference = false;

    // Only the colour counts: the top byte of a window's pixels is unused.
    constexpr gfx::Color ColourBits = 0xFFFFFFu;
    gfx::Rect box {};
    std::int64_t pixels = 0;
    for (int y = 0; y < target.height; ++y) {
        const gfx::Color* shown = target.Row(y);
        const gfx::Color* reference = m_reference.Row(y);
        for (int x = 0; x < target.width; ++x) {
            if (((shown[x] ^ reference[x]) & ColourBits) == 0)
                continue;
            ++pixels;
            box = box.Union({ x, y, 1, 1 });
        }
    }
    if (pixels == 0)
        return;
    m_referenceDifferences.push_back({ m_paintCount, box, pixels });
    std::fprintf(stderr, "paint %llu differs from its reference: %lld pixels within %d,%d %dx%d\n",
        static_cast<unsigned long long>(m_paintCount), static_cast<long long>(pixels), box.x, box.y, box.w, box.h);
}

}
