#pragma once

#include "gfx/rect.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace forms {

// Rectangles filed by where they lie, to find those that meet a small rectangle without looking
// at all of them: the area is cut into square cells, and each cell has a bit for every rectangle,
// set when that rectangle meets the cell. Rectangles that span many cells (a background) are
// marked once, apart, and meet every query. Rectangles are known by their index in the list they
// were filed from; a query goes through the bits from the highest index down, so it comes in
// paint order, top first, with no sorting.
class ControlGrid {
public:
    // Files `rects` anew; parts outside `area` are never looked for. The grid keeps a reference
    // to `rects`, which must stay unchanged until the next Build.
    void Build(const std::vector<gfx::Rect>& rects, gfx::Rect area);
    // The indices of the filed rectangles that meet `r`, highest first, into `out` (cleared first).
    void Find(gfx::Rect r, std::vector<std::uint32_t>& out);
    // Calls visit(i) with the index of each filed rectangle that meets `r`, highest first, until
    // visit returns false: a paint stops at the control that hides everything beneath it.
    template<class Visit>
    void ForEachMeeting(const gfx::Rect& r, Visit&& visit);

private:
    using Word = std::uint64_t;
    static constexpr int WordBits = 64;

    struct CellSpan {
        int column0, row0, column1, row1; // inclusive
    };
    // The cells that `r` meets; false when it lies outside the area.
    bool Cells(gfx::Rect r, CellSpan& span) const
    {
        r = r.Intersect(m_area);
        if (r.Empty())
            return false;
        // Within the area every offset is at least 0: the cell is found by an unsigned division,
        // which is a shift.
        auto cell = [](int offset) { return static_cast<int>(static_cast<unsigned>(offset) / CellSize); };
        span = { cell(r.x - m_area.x), cell(r.y - m_area.y), cell(r.Right() - 1 - m_area.x), cell(r.Bottom() - 1 - m_area.y) };
        return true;
    }
    // The first of a cell's words.
    const Word* CellBits(int column, int row) const
    {
        return m_cellBits.data() + (static_cast<std::size_t>(row) * m_columns + column) * m_words;
    }
    // A span of at most 2 x 2 cells (a flake's box, nearly every rectangle a tick repaints) is
    // read or marked as four cells, some of them the same: the first, the last column's, the
    // last row's and the last. Offsets in words from the first cell's.
    struct Corners {
        std::size_t column, row;
    };
    bool SmallSpan(const CellSpan& span, Corners& corners) const
    {
        if (span.column1 - span.column0 > 1 || span.row1 - span.row0 > 1)
            return false;
        corners = { static_cast<std::size_t>(span.column1 - span.column0) * m_words,
            static_cast<std::size_t>(span.row1 - span.row0) * static_cast<std::size_t>(m_columns) * m_words };
        return true;
    }

    // A cell's side, in pixels: a flake's box meets one to four cells, a tick's repaint
    // rectangles a few each.
    static constexpr int CellSize = 64;

    gfx::Rect m_area {};
    int m_columns { 0 };
    int m_rows { 0 };
    std::size_t m_words { 0 };        // words a cell: one bit a rectangle
    std::vector<Word> m_cellBits;     // m_words words a cell, cells row by row
    std::vector<Word> m_spanningBits; // the rectangles that meet every query
    const std::vector<gfx::Rect>* m_rects { nullptr };
};

template<class Visit>
void ControlGrid::ForEachMeeting(const gfx::Rect& r, Visit&& visit)
{
    CellSpan span;
    if (!Cells(r, span))
        return;
    const std::vector<gfx::Rect>& rects = *m_rects;
    const std::size_t words = m_words;
    for (std::size_t w = words; w-- > 0;) {
        // The rectangles of this word that any of the cells lists, or that span them all.
        Word bits = m_spanningBits[w];
        if (Corners c; SmallSpan(span, c)) {
            const Word* first = CellBits(span.column0, span.row0) + w;
            bits |= first[0] | first[c.column] | first[c.row] | first[c.row + c.column];
        } else {
            for (int row = span.row0; row <= span.row1; ++row) {
                const Word* cell = CellBits(span.column0, row) + w;
                for (int column = span.column0; column <= span.column1; ++column, cell += words)
                    bits |= *cell;
            }
        }
        while (bits != 0) {
            const int bit = WordBits - 1 - std::countl_zero(bits);
            bits &= ~(Word { 1 } << bit);
            const auto i = static_cast<std::uint32_t>(w * WordBits + static_cast<std::size_t>(bit));
            if (rects[i].Intersects(r) && !visit(i))
                return;
        }
    }
}

}
