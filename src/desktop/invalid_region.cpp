#include "desktop/invalid_region.h"

namespace desktop {

namespace {

// Two rectangles are worth merging when their bounding box wastes little: it is no larger than
// the two together.
bool WorthMerging(const gfx::Rect& a, const gfx::Rect& b)
{
    return a.Union(b).Area() <= a.Area() + b.Area();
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
