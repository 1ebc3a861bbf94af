#pragma once

#include "gfx/rect.h"

#include <vector>

namespace desktop {

// The part of the frame that needs painting, as a short list of rectangles. Adding a rectangle
// that is already covered does nothing; one that overlaps a listed rectangle closely enough is
// merged with it, so that a moving flake's old and new boxes become one rectangle.
class InvalidRegion {
public:
    void Add(gfx::Rect r);
    bool Empty() const { return m_rects.empty(); }
    const std::vector<gfx::Rect>& Rects() const { return m_rects; }
    std::vector<gfx::Rect> Take();

private:
    std::vector<gfx::Rect> m_rects;
};

}
