#pragma once

#include "gfx/rect.h"

#include <cstdint>
#include <vector>

namespace forms {

// Rectangles filed by where they lie, to find those that meet a small rectangle without looking
// at all of them: the area is cut into square cells, and each cell lists the rectangles that
// meet it. Rectangles that span many cells (a background) are listed once, apart, and meet every
// query. Rectangles are known by their index in the list they were filed from.
class ControlGrid {
public:
    // Files `rects` anew; parts outside `area` are never looked for. The grid keeps a reference
    // to `rects`, which must stay unchanged until the next Build.
    void Build(const std::vector<gfx::Rect>& rects, gfx::Rect area);
    // The indices of the filed rectangles that meet `r`, highest first, into `out` (cleared first).
    void Find(gfx::Rect r, std::vector<std::uint32_t>& out);
    // Calls visit(i) with the index of each filed rectangle that meets `r`, highest first, until
    // visit returns false: a paint stops at the control that hides everything beneath it.
    template <class Visit>
    void ForEachMeeting(const gfx::Rect& r, Visit&& visit);

private:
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
    // Find for a rectangle over more than one cell.
    void FindInCells(const gfx::Rect& r, const CellSpan& span, std::vector<std::uint32_t>& out);

    // A cell's side, in pixels: a flake's box meets one to four cells, a tick's repaint
    // rectangles a few each.
    static constexpr int CellSize = 64;

    gfx::Rect m_area {};
    int m_columns { 0 };
    int m_rows { 0 };
    std::vector<std::vector<std::uint32_t>> m_cells;
    std::vector<std::uint32_t> m_filledCells; // the cells that list anything
    std::vector<std::uint32_t> m_spanning;
    const std::vector<gfx::Rect>* m_rects { nullptr };
    std::vector<std::uint64_t> m_seen; // the query that last found each rectangle
    std::uint64_t m_query { 0 };
    std::vector<std::uint32_t> m_found; // scratch for ForEachMeeting over several cells
};

template <class Visit>
void ControlGrid::ForEachMeeting(const gfx::Rect& r, Visit&& visit)
{
    CellSpan span;
    if (!Cells(r, span))
        return;
    if (span.column0 != span.column1 || span.row0 != span.row1) {
        FindInCells(r, span, m_found);
        for (std::uint32_t i : m_found) {
            if (!visit(i))
                return;
        }
        return;
    }
    // Most rectangles of a tick lie in one cell. Its list and the spanning one are each in
    // ascending order and share no rectangle: merged from the back they come highest first.
    const std::vector<std::uint32_t>& cell = m_cells[static_cast<std::size_t>(span.row0) * m_columns + span.column0];
    const std::vector<gfx::Rect>& rects = *m_rects;
    std::size_t inCell = cell.size();
    std::size_t spanning = m_spanning.size();
    while (inCell > 0 || spanning > 0) {
        const bool fromCell = spanning == 0 || (inCell > 0 && cell[inCell - 1] > m_spanning[spanning - 1]);
        const std::uint32_t i = fromCell ? cell[--inCell] : m_spanning[--spanning];
        if (rects[i].Intersects(r) && !visit(i))
            return;
    }
}

}
