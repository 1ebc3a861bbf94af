#pragma once

#include "gfx/rect.h"

#include <vector>

namespace desktop {

// The part of the frame that needs painting, as a short list of rectangles. Adding a rectangle
// that is already covered does nothing; one that overlaps a listed rectangle closely enough is
// merged with it, so that a moving flake's old and new boxes become one rectangle.
//
// Small rectangles, which come by the hundred per tick, are compared with the newest rectangle
// and the largest one only, never with the whole list: a flake's successive moves meet their own
// rectangle at the end of the list, and a rectangle missed this way costs a little overdraw.
class InvalidRegion {
public:
    void Add(gfx::Rect r);
    bool Empty() const { return m_rects.empty(); }
    const std::vector<gfx::Rect>& Rects() const { return m_rects; }
    // Moves the listed rectangles into `rects` (whose old contents go) and starts an empty list
    // in the memory `rects` had: a paint a tick reuses the same two lists.
    void TakeInto(std::vector<gfx::Rect>& rects);

private:
    void AddComparedWithAll(gfx::Rect r);
    // True when `r` went into the newest rectangle.
    bool MergeWithNewest(gfx::Rect r);
    void Append(gfx::Rect r);

    std::vector<gfx::Rect> m_rects;
    // The largest rectangle added since the last Take; listed rectangles only ever grow, so it
    // stays covered.
    gfx::Rect m_largest {};
};

}
