/*
 * Files rectangles as bits in a grid of cells, and lists those that meet a query. Build must run
 * before Find, which collects the indices ForEachMeeting visits.
 */
#include "forms/control_grid.h"

namespace forms {

namespace {

// A rectangle meeting more cells than this is marked apart, as meeting every query.
constexpr int MaxCellsPerRect = 16;

}

void ControlGrid::Build(const std::vector<gfx::Rect>& rects, gfx::Rect area)
{
    m_area = area;
    // Rounds up: a width of 130 gives (130 + 63) / 64 = 3 columns.
    m_columns = area.Empty() ? 0 : (area.w + CellSize - 1) / CellSize;
    m_rows = area.Empty() ? 0 : (area.h + CellSize - 1) / CellSize;
    m_words = (rects.size() + WordBits - 1) / WordBits;
    m_cellBits.assign(static_cast<std::size_t>(m_columns) * m_rows * m_words, 0);
    m_spanningBits.assign(m_words, 0);
    m_rects = &rects;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        CellSpan span;
        if (!Cells(rects[i], span))
            continue;
        // Rectangle 70 gets word 1, bit 6.
        const std::size_t word = i / WordBits;
        const Word bit = Word { 1 } << (i % WordBits);
        if (Corners c; SmallSpan(span, c)) {
            Word* first = m_cellBits.data() + (static_cast<std::size_t>(span.row0) * m_columns + span.column0) * m_words + word;
            // In a span of one column or row some of these are the same word, and setting the bit
            // again changes nothing.
            first[0] |= bit;
            first[c.column] |= bit;
            first[c.row] |= bit;
            first[c.row + c.column] |= bit;
            continue;
        }
        // A span of 5 x 4 is 20 cells, above the limit, so one bit replaces twenty.
        if ((span.column1 - span.column0 + 1) * (span.row1 - span.row0 + 1) > MaxCellsPerRect) {
            m_spanningBits[word] |= bit;
            continue;
        }
        for (int row = span.row0; row <= span.row1; ++row) {
            for (int column = span.column0; column <= span.column1; ++column)
                m_cellBits[(static_cast<std::size_t>(row) * m_columns + column) * m_words + word] |= bit;
        }
    }
}

void ControlGrid::Find(gfx::Rect r, std::vector<std::uint32_t>& out)
{
    out.clear();
    ForEachMeeting(r, [&out](std::uint32_t i) {
        out.push_back(i);
        return true;
    });
}

}
