#pragma once

#include "gfx/rect.h"

#include <span>
#include <vector>

namespace desktop {

// Cuts the area covered by some rectangles (which may overlap, and may be empty) into rectangles
// in y-x bands, the form in which an X server takes a clip without sorting and merging it itself:
// sorted by top, then left; the rectangles of a band share their top and height and neither
// overlap nor touch; bands do not overlap, and two bands that touch with the same rectangles side
// by side are one. The cutter keeps its lists' memory from one cut to the next.
class RectBands {
public:
    // The bands of `rects`, valid until the next cut.
    std::span<const gfx::Rect> Cut(std::span<const gfx::Rect> rects);

private:
    struct Span {
        int left;
        int right;
    };
    bool BandAboveHas(std::size_t first) const;

    std::vector<gfx::Rect> m_bands;
    std::vector<gfx::Rect> m_byTop;
    std::vector<int> m_edges;
    std::vector<Span> m_spans;
};

}
