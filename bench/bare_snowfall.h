#pragma once

#include "falling_discs.h"
#include "gfx/large_page_allocator.h"

#include <cstdint>
#include <vector>

// The snowfall tick's pixel work done the plainest way, with no window system or controls: fifty
// 10x10 white discs on a background picture in one XRGB8888 screen buffer. A tick moves every disc
// as the game moves its flakes (down 0..9, sideways 0..9 right and 0..9 left, back to the top at a
// random place once its bottom passes the screen's), puts the background back under the old
// places, draws the discs at the new ones and hands the changed rectangles to the screen.
//
// It is the reference the game's own snowfall tick is measured against. Its buffers are placed in
// memory as the game's background picture and frame are, so that the two differ in their work
// only.
class BareSnowfall {
public:
    using Pixels = std::vector<std::uint32_t, gfx::LargePageAllocator<std::uint32_t>>;

    struct Rect {
        int x, y, w, h;
    };

    // `background` holds width x height pixels; the screen starts as a copy of it.
    BareSnowfall(std::vector<std::uint32_t> background, int width, int height, std::uint32_t seed);

    void Tick();

    // What the last tick presented: one rectangle per disc, over its old and new places.
    const std::vector<Rect>& Presented() const { return m_presented; }
    const Pixels& Screen() const { return m_screen; }

private:
    void RestoreBackground(const Rect& r);
    void DrawDisc(const FallingDiscs::Disc& d);

    Pixels m_background;
    Pixels m_screen;
    int m_width;
    int m_height;
    FallingDiscs m_discs;
    std::vector<Rect> m_presented;
};
