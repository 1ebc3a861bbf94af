/*
 * Keeps two pixel buffers of the same size: a background that is not written after construction,
 * and a screen that starts as its copy with the discs drawn in. Each tick moves the discs first,
 * then reads the recorded moves to copy background over the old places and to collect the changed
 * rectangles, and last draws the discs where they now are. The rectangles last until the next
 * tick.
 */
#include "bare_snowfall.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int DiscSize = FallingDiscs::Size;
constexpr std::uint32_t White = 0xFFFFFF;

// The columns [left, right) that a 10x10 disc covers in each of its rows.
struct Span {
    int left, right;
};
constexpr Span DiscRows[DiscSize] = { { 3, 7 }, { 1, 9 }, { 1, 9 }, { 0, 10 }, { 0, 10 }, { 0, 10 }, { 0, 10 }, { 1, 9 }, { 1, 9 }, { 3, 7 } };

// A rectangle wholly outside ends with zero width instead of a negative one, which memcpy would
// take as a huge size. At width 1024, x = 1020 and w = 10 give w = 4.
BareSnowfall::Rect Clip(BareSnowfall::Rect r, int width, int height)
{
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
    return { x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0) };
}

}

BareSnowfall::BareSnowfall(std::vector<std::uint32_t> background, int width, int height, std::uint32_t seed)
    : m_background(background.begin(), background.end(), Pixels::allocator_type(gfx::PixelRole::Picture))
    , m_screen(m_background.begin(), m_background.end(), Pixels::allocator_type(gfx::PixelRole::PaintTarget))
    , m_width(width)
    , m_height(height)
    , m_discs(width, height, seed)
{
    for (const FallingDiscs::Disc& d : m_discs.Discs())
        DrawDisc(d);
}

void BareSnowfall::RestoreBackground(const Rect& r)
{
    Rect c = Clip(r, m_width, m_height);
    for (int y = c.y; y < c.y + c.h; ++y) {
        std::size_t at = static_cast<std::size_t>(y) * m_width + c.x;
        std::memcpy(&m_screen[at], &m_background[at], static_cast<std::size_t>(c.w) * sizeof(std::uint32_t));
    }
}

void BareSnowfall::DrawDisc(const FallingDiscs::Disc& d)
{
    for (int row = 0; row < DiscSize; ++row) {
        int y = d.top + row;
        if (y < 0 || y >= m_height)
            continue;
        int x0 = std::max(d.left + DiscRows[row].left, 0);
        int x1 = std::min(d.left + DiscRows[row].right, m_width);
        if (x0 < x1)
            std::fill_n(&m_screen[static_cast<std::size_t>(y) * m_width + x0], x1 - x0, White);
    }
}

void BareSnowfall::Tick()
{
    m_presented.clear();
    m_discs.Tick();
    // All old places are cleared before any disc is drawn, so that a disc is never wiped out by
    // the background put back under a neighbour that overlapped it.
    for (const FallingDiscs::Move& m : m_discs.Moves()) {
        Rect old { m.from.left, m.from.top, DiscSize, DiscSize };
        RestoreBackground(old);
        // One box round both places of a wrapped disc could span nearly the whole height, so the
        // two are listed apart.
        if (m.wrapped) {
            m_presented.push_back(old);
            m_presented.push_back({ m.to.left, m.to.top, DiscSize, DiscSize });
            continue;
        }
        int x0 = std::min(old.x, m.to.left), y0 = std::min(old.y, m.to.top);
        // Old left 100 and new left 104 give x0 = 100 and a width of 104 + 10 - 100 = 14.
        m_presented.push_back({ x0, y0, std::max(old.x, m.to.left) + DiscSize - x0, std::max(old.y, m.to.top) + DiscSize - y0 });
    }
    for (const FallingDiscs::Disc& d : m_discs.Discs())
        DrawDisc(d);
}
