// Rectangle tests that painting relies on.
#include "gfx/rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Intersects answers as the intersection would, for every pair of small rectangles: empty ones,
// ones that touch without overlapping, overlap by one pixel, hold one another or lie apart.
TEST(Rect, IntersectsWhenTheIntersectionIsNotEmpty)
{
    std::vector<gfx::Rect> rects;
    for (int x = -2; x <= 2; ++x) {
        for (int y = -2; y <= 2; ++y) {
            for (int w = -1; w <= 3; ++w) {
                for (int h = -1; h <= 3; ++h)
                    rects.push_back({ x, y, w, h });
            }
        }
    }
    for (const gfx::Rect& a : rects) {
        for (const gfx::Rect& b : rects) {
            ASSERT_EQ(a.Intersects(b), !a.Intersect(b).Empty())
                << a.x << "," << a.y << " " << a.w << "x" << a.h << " and " << b.x << "," << b.y << " " << b.w << "x" << b.h;
        }
    }
}

}
