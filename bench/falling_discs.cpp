/*
 * Moves the discs by seeded random steps and records each move in disc order for the caller to
 * repaint from.
 */
#include "falling_discs.h"

FallingDiscs::FallingDiscs(int width, int height, std::uint32_t seed)
    : m_height(height)
    , m_engine(seed)
{
    for (int i = 0; i < Count; ++i) {
        int top = Random(height);
        m_discs.push_back({ Random(width), top });
    }
}

void FallingDiscs::Tick()
{
    m_moves.clear();
    for (Disc& d : m_discs) {
        const Disc from = d;
        d.top += Random(10);
        // Two statements, because the operands of one subtraction could be drawn in either order,
        // changing the sequence.
        int rightward = Random(10);
        int leftward = Random(10);
        d.left += rightward - leftward;
        const bool wrapped = d.top + Size > m_height;
        if (wrapped) {
            d.top = 0;
            d.left = Random(800);
        }
        m_moves.push_back({ from, d, wrapped });
    }
}
