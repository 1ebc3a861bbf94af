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
    // Newest first: a flake's second move meets its first at the end of the list.
    for (std::size_t i = m_rects.size(); i-- > 0;) {
        if (m_rects[i].Contains(r))
            return;
        if (r.Contains(m_rects[i])) {
            m_rects[i] = m_rects.back();
            m_rects.pop_back();
            continue;
        }
        if (WorthMerging(m_rects[i], r)) {
            // The merged rectangle takes this one's place; it may overlap others, which costs a
            // little overdraw and never a missed area.
            m_rects[i] = r.Union(m_rects[i]);
            return;
        }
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
