#include "forms/control_grid.h"

#include <utility>

namespace forms {

namespace {

// A rectangle meeting more cells than this is listed apart.
constexpr int MaxCellsPerRect = 16;

// Puts `i` into `list`, which is in descending order, where it keeps that order. The list is
// short (the few controls under a small rectangle; a whole window's controls at most), so the
// step-by-step insertion costs less than sorting it afterwards.
void InsertHighestFirst(std::vector<std::uint32_t>& list, std::uint32_t i)
{
    list.push_back(i);
    for (std::size_t at = list.size() - 1; at > 0 && list[at - 1] < i; --at)
        std::swap(list[at - 1], list[at]);
}

}

void ControlGrid::Build(const std::vector<gfx::Rect>& rects, gfx::Rect area)
{
    m_area = area;
    m_columns = area.Empty() ? 0 : (area.w + CellSize - 1) / CellSize;
    m_rows = area.Empty() ? 0 : (area.h + CellSize - 1) / CellSize;
    for (std::uint32_t cell : m_filledCells) {
        if (cell < m_cells.size())
            m_cells[cell].clear();
    }
    m_filledCells.clear();
    m_cells.resize(static_cast<std::size_t>(m_columns) * m_rows);
    m_spanning.clear();
    m_rects = &rects;
    // Queries are numbered across builds, so the marks of earlier ones never match a new one.
    m_seen.resize(rects.size(), 0);
    for (std::uint32_t i = 0; i < rects.size(); ++i) {
        CellSpan span;
        if (!Cells(rects[i], span))
            continue;
        if ((span.column1 - span.column0 + 1) * (span.row1 - span.row0 + 1) > MaxCellsPerRect) {
            m_spanning.push_back(i);
            continue;
        }
        for (int row = span.row0; row <= span.row1; ++row) {
            for (int column = span.column0; column <= span.column1; ++column) {
                const std::uint32_t cell = static_cast<std::uint32_t>(row * m_columns + column);
                if (m_cells[cell].empty())
                    m_filledCells.push_back(cell);
                m_cells[cell].push_back(i);
            }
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

void ControlGrid::FindInCells(const gfx::Rect& r, const CellSpan& span, std::vector<std::uint32_t>& out)
{
    out.clear();
    ++m_query;
    auto consider = [&](std::uint32_t i) {
        if (m_seen[i] == m_query)
            return;
        m_seen[i] = m_query;
        if ((*m_rects)[i].Intersects(r))
            InsertHighestFirst(out, i);
    };
    for (std::uint32_t i : m_spanning)
        consider(i);
    for (int row = span.row0; row <= span.row1; ++row) {
        for (int column = span.column0; column <= span.column1; ++column) {
            for (std::uint32_t i : m_cells[static_cast<std::size_t>(row) * m_columns + column])
                consider(i);
        }
    }
}

}
