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

private:
    struct CellSpan {
        int column0, row0, column1, row1; // inclusive
    };
    bool Cells(gfx::Rect r, CellSpan& span) const;

    gfx::Rect m_area {};
    int m_columns { 0 };
    int m_rows { 0 };
    std::vector<std::vector<std::uint32_t>> m_cells;
    std::vector<std::uint32_t> m_filledCells; // the cells that list anything
    std::vector<std::uint32_t> m_spanning;
    const std::vector<gfx::Rect>* m_rects { nullptr };
    std::vector<std::uint64_t> m_seen; // the query that last found each rectangle
    std::uint64_t m_query { 0 };
};

}
