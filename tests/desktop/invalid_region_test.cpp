/*
 * Checks how a region gathers the rectangles that wait for painting. Add drops what is already
 * covered, replaces what the new rectangle covers and joins close neighbours into their bounding
 * box; TakeInto then hands the list over and leaves the region empty for the next round.
 */
#include "desktop/invalid_region.h"
#include "support/gfx_printers.h"

#include <gtest/gtest.h>

namespace {

using desktop::InvalidRegion;
using gfx::Rect;

TEST(InvalidRegion, KeepsOnlyWhatIsNotCoveredAndMergesCloseNeighbours)
{
    struct Case {
        const char* name;
        std::vector<Rect> added;
        std::vector<Rect> expected;
    };
    // The lists are compared in order: untouched rectangles keep the order they were added in, and
    // one that swallows others stands last. In the farthest flake step the two boxes share just
    // the pixel at 109,109 and still become one box of 19 x 19.
    const Case cases[] = {
        { "covered rectangle dropped", { { 0, 0, 20, 20 }, { 5, 5, 5, 5 } }, { { 0, 0, 20, 20 } } },
        { "covering rectangle replaces", { { 5, 5, 5, 5 }, { 0, 0, 20, 20 } }, { { 0, 0, 20, 20 } } },
        { "a moved flake's old and new boxes become one", { { 100, 100, 10, 10 }, { 103, 106, 10, 10 } }, { { 100, 100, 13, 16 } } },
        { "the farthest a flake moves in a tick still merges", { { 100, 100, 10, 10 }, { 109, 109, 10, 10 } }, { { 100, 100, 19, 19 } } },
        { "a wrapped flake's boxes stay apart", { { 100, 728, 10, 10 }, { 300, 0, 10, 10 } }, { { 100, 728, 10, 10 }, { 300, 0, 10, 10 } } },
        { "far apart rectangles stay apart", { { 0, 0, 10, 10 }, { 500, 500, 10, 10 } }, { { 0, 0, 10, 10 }, { 500, 500, 10, 10 } } },
        { "empty rectangles ignored", { { 0, 0, 0, 10 } }, {} },
        { "a small rectangle inside an earlier large one is dropped past others",
            { { 0, 0, 400, 300 }, { 500, 500, 10, 10 }, { 50, 50, 10, 10 } }, { { 0, 0, 400, 300 }, { 500, 500, 10, 10 } } },
        { "a large rectangle swallows every small one it covers",
            { { 10, 10, 10, 10 }, { 500, 500, 10, 10 }, { 30, 30, 10, 10 }, { 0, 0, 100, 100 } }, { { 500, 500, 10, 10 }, { 0, 0, 100, 100 } } },
    };
    for (const Case& c : cases) {
        InvalidRegion region;
        for (const Rect& r : c.added)
            region.Add(r);
        EXPECT_EQ(region.Rects(), c.expected) << c.name;
    }
}

TEST(InvalidRegion, TakingEmptiesItAndForgetsWhatWasCovered)
{
    InvalidRegion region;
    region.Add({ 0, 0, 400, 300 });
    // Starts out filled, to show that TakeInto replaces the old contents instead of adding to
    // them.
    std::vector<Rect> taken { { 1, 2, 3, 4 } };
    region.TakeInto(taken);
    EXPECT_EQ(taken, (std::vector<Rect> { { 0, 0, 400, 300 } }));
    EXPECT_TRUE(region.Empty());
    // This lies inside the rectangle just taken. A region that still remembered that one would
    // drop it as covered, and the new change would not be painted.
    region.Add({ 50, 50, 10, 10 });
    EXPECT_EQ(region.Rects(), (std::vector<Rect> { { 50, 50, 10, 10 } }));
}

}
