#include "desktop/invalid_region.h"

namespace desktop {

namespace {

// Two rectangles that overlap or touch are worth merging when their bounding box wastes little:
// painting one slightly larger rectangle costs less than painting the overlap twice. A flake's
// old and new boxes, at most 9 pixels apart, always merge.
bool WorthMerging(const gfx::Rect& a, const gfx::Rect& b)
{
    gfx::Rect grown { a.x - 1, a.y - 1, a.w + 2, a.h + 2 };
    return grown.Intersects(b) && a.Union(b).Area() <= 2 * (a.Area() + b.Area());
}

}

void InvalidRegion::Add(gfx::Rect r)
{
    if (r.Empty())
        return;
    for (;;) {
        bool merged = false;
        for (std::size_t i = 0; i < m_rects.size(); ++i) {
            if (m_rects[i].Contains(r))
                return;
            if (r.Contains(m_rects[i]) || WorthMerging(m_rects[i], r)) {
                r = r.Union(m_rects[i]);
                m_rects.erase(m_rects.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
        }
        // A merged rectangle may now cover or touch others: look again.
        if (!merged)
            break;
    }
    m_rects.push_back(r);
}

std::vector<gfx::Rect> InvalidRegion::Take()
{
    std::vector<gfx::Rect> rects;
    rects.swap(m_rects);
    return rects;
}

}
