/*
 * Cuts rectangles that may overlap into disjoint ones covering the same pixels. It sweeps down
 * through the sorted top and bottom edges, merges the horizontal spans present between each two
 * neighbouring edges, and emits one rectangle per merged span. The working lists are members, so
 * the returned span views m_bands and holds only until the next Cut.
 */
#include "desktop/rect_bands.h"

#include <algorithm>

namespace desktop {

// Whether the band that starts at `first` has exactly the spans just cut.
bool RectBands::BandAboveHas(std::size_t first) const
{
    // The band above is the last one emitted, so it runs from `first` to the end of m_bands.
    if (m_bands.size() - first != m_spans.size())
        return false;
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        if (m_bands[first + i].x != m_spans[i].left || m_bands[first + i].Right() != m_spans[i].right)
            return false;
    }
    return true;
}

std::span<const gfx::Rect> RectBands::Cut(std::span<const gfx::Rect> rects)
{
    m_bands.clear();
    m_byTop.clear();
    m_edges.clear();
    for (const gfx::Rect& r : rects) {
        if (r.Empty())
            continue;
        m_byTop.push_back(r);
        m_edges.push_back(r.y);
        m_edges.push_back(r.Bottom());
    }
    std::sort(m_byTop.begin(), m_byTop.end(), [](const gfx::Rect& a, const gfx::Rect& b) { return a.y < b.y; });
    std::sort(m_edges.begin(), m_edges.end());
    // Without duplicates, each band has a height above zero.
    m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());

    // Every edge starts a band. The rectangles that may cover it: those that start at or above its
    // top, less a prefix of them that ended above it.
    std::size_t firstLive = 0;
    std::size_t started = 0;
    std::size_t bandAbove = 0; // where the band just above starts in m_bands
    int bandAboveBottom = 0;
    for (std::size_t e = 0; e + 1 < m_edges.size(); ++e) {
        const int top = m_edges[e];
        const int bottom = m_edges[e + 1];
        while (started < m_byTop.size() && m_byTop[started].y <= top)
            ++started;
        while (firstLive < started && m_byTop[firstLive].Bottom() <= top)
            ++firstLive;
        m_spans.clear();
        for (std::size_t i = firstLive; i < started; ++i) {
            // A tall rectangle at the front stops the prefix from advancing, so shorter ones
            // behind it may have ended already.
            if (m_byTop[i].Bottom() > top)
                m_spans.push_back({ m_byTop[i].x, m_byTop[i].Right() });
        }
        // bandAboveBottom keeps its old value across a gap, so the next band cannot be joined to
        // the one before it.
        if (m_spans.empty())
            continue;
        std::sort(m_spans.begin(), m_spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        std::size_t merged = 0;
        for (std::size_t i = 1; i < m_spans.size(); ++i) {
            // Touching spans join too: 0-10, 10-20 and 30-40 become 0-20 and 30-40.
            if (m_spans[i].left <= m_spans[merged].right)
                m_spans[merged].right = std::max(m_spans[merged].right, m_spans[i].right);
            else
                m_spans[++merged] = m_spans[i];
        }
        m_spans.resize(merged + 1);
        // Equal spans directly below extend the band above. Two rectangles 10 wide at x 0,
        // covering rows 0-10 and 5-15, give edges 0, 5, 10 and 15, yet end as one rectangle 15
        // high.
        if (!m_bands.empty() && bandAboveBottom == top && BandAboveHas(bandAbove)) {
            for (std::size_t i = bandAbove; i < m_bands.size(); ++i)
                m_bands[i].h = bottom - m_bands[i].y;
        } else {
            bandAbove = m_bands.size();
            for (const Span& s : m_spans)
                m_bands.push_back({ s.left, top, s.right - s.left, bottom - top });
        }
        bandAboveBottom = bottom;
    }
    return m_bands;
}

}
