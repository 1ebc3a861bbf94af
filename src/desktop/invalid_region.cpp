#include "desktop/invalid_region.h"

namespace desktop {

namespace {

// Rectangles up to this area (a flake's old and new boxes together are at most 19 x 19) skip
// the comparison with the whole list.
constexpr long long SmallArea = 32 * 32;

// Two rectangles that overlap or touch are worth merging when their bounding box wastes little:
// painting one slightly larger rectangle costs less than painting the overlap twice. A flake's
// old and new boxes, at most 9 pixels apart, always merge.
bool WorthMerging(const gfx::Rect& a, const gfx::Rect& b)
{
    gfx::Rect grown { a.x - 1, a.y - 1, a.w + 2, a.h + 2 };
    return grown.Intersects(b) && a.Union(b).Area() <= 2 * (a.Area() + b.Area());
}

// Two rectangles with a gap of a pixel or more between them neither hold nor touch each other,
// so they are never merged; two flakes' boxes nearly always are.
bool Apart(const gfx::Rect& a, const gfx::Rect& b)
{
    return b.x > a.Right() || b.Right() < a.x || b.y > a.Bottom() || b.Bottom() < a.y;
}

}

void InvalidRegion::Add(gfx::Rect r)
{
    if (r.Empty() || m_largest.Contains(r))
        return;
    if (r.Area() > SmallArea)
        AddComparedWithAll(r);
    else if (!MergeWithNewest(r))
        Append(r);
}

bool InvalidRegion::MergeWithNewest(gfx::Rect r)
{
    if (m_rects.empty())
        return false;
    gfx::Rect& newest = m_rects.back();
    if (Apart(newest, r))
        return false;
    if (newest.Contains(r))
        return true;
    if (!r.Contains(newest) && !WorthMerging(newest, r))
        return false;
    newest = r.Union(newest);
    if (newest.Area() > m_largest.Area())
        m_largest = newest;
    return true;
}

void InvalidRegion::AddComparedWithAll(gfx::Rect r)
{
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
            if (m_rects[i].Area() > m_largest.Area())
                m_largest = m_rects[i];
            return;
        }
    }
    Append(r);
}

void InvalidRegion::Append(gfx::Rect r)
{
    m_rects.push_back(r);
    if (r.Area() > m_largest.Area())
        m_largest = r;
}

void InvalidRegion::TakeInto(std::vector<gfx::Rect>& rects)
{
    rects.clear();
    rects.swap(m_rects);
    m_largest = {};
}

}
