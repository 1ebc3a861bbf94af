// How the program's pixels lie on the display's at the desktop's scale.
#include "desktop/display_mapping.h"
#include "support/gfx_printers.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

TEST(DisplayMapping, TheWorkAreaDividedByTheScaleMapsBackOntoAllOfIt)
{
    struct Case {
        gfx::Scale scale;
        gfx::Rect device;
        gfx::Rect logical;
    };
    // At scale 2 a width of 3841 gives 1920 logical pixels, and the odd device column goes to the
    // last of them on the way back. Negative origins round down, not towards zero: -100 / 3 gives
    // -34. At 7/4, 1920 becomes 1097.14 and so 1097.
    const Case cases[] = {
        { 1, { 0, 0, 1024, 738 }, { 0, 0, 1024, 738 } },
        { 2, { 0, 0, 2048, 1476 }, { 0, 0, 1024, 738 } },
        { 2, { 0, 0, 3841, 2133 }, { 0, 0, 1920, 1066 } },
        { 2, { 1920, 27, 3840, 2133 }, { 960, 13, 1920, 1066 } },
        { 3, { 0, 0, 3840, 2160 }, { 0, 0, 1280, 720 } },
        { 3, { -100, 0, 3000, 2000 }, { -34, 0, 1000, 666 } },
        { gfx::Scale::Ratio(5, 4), { 0, 0, 1920, 1080 }, { 0, 0, 1536, 864 } },
        { gfx::Scale::Ratio(3, 2), { 1920, 27, 1920, 1053 }, { 1280, 18, 1280, 702 } },
        // 1920 and 1080 are no whole number of logical pixels: the last column and row reach
        // the device edge.
        { gfx::Scale::Ratio(7, 4), { 0, 0, 1920, 1080 }, { 0, 0, 1097, 617 } },
    };
    for (const Case& c : cases) {
        const DisplayMapping mapping { c.scale, c.device };
        EXPECT_EQ(mapping.LogicalArea(), c.logical) << ::testing::PrintToString(c.scale);
        EXPECT_EQ(mapping.ToDevice(c.logical), c.device) << ::testing::PrintToString(c.scale);
        EXPECT_EQ(mapping.ToLogical(c.device), c.logical) << ::testing::PrintToString(c.scale);
    }
}

TEST(DisplayMapping, AWindowInsideTheWorkAreaTakesScaleTimesItsPixels)
{
    const DisplayMapping mapping { 2, { 10, 21, 2001, 1001 } }; // logical {5, 10, 1000, 500}
    EXPECT_EQ(mapping.ToDevice({ 5, 10, 100, 50 }), (gfx::Rect { 10, 21, 200, 100 }));
    // This window ends at the logical area's right and bottom edges, so it takes the odd column
    // and row too: 2 x 900 + 1 = 1801 and 2 x 450 + 1 = 901.
    EXPECT_EQ(mapping.ToDevice({ 105, 60, 900, 450 }), (gfx::Rect { 210, 121, 1801, 901 }));
    EXPECT_EQ(mapping.ToLogical({ 10, 21, 200, 100 }), (gfx::Rect { 5, 10, 100, 50 }));
    // A place between device pixels of a logical one is rounded down, both edges.
    EXPECT_EQ(mapping.ToLogical({ 11, 22, 201, 101 }), (gfx::Rect { 5, 10, 101, 51 }));
    // One device pixel before the origin is logical 4, not 5; cutting towards zero would leave the
    // rectangle empty.
    EXPECT_EQ(mapping.ToLogical({ 9, 20, 2, 2 }), (gfx::Rect { 4, 9, 1, 1 }));
}

TEST(DisplayMapping, AtAFractionalScaleNeighbouringWindowsShareTheirDeviceEdge)
{
    const DisplayMapping mapping { gfx::Scale::Ratio(3, 2), { 0, 0, 1920, 1080 } };
    // Edges are scaled and rounded down, not sizes: 1 goes to 1.5 and so 1, 2 goes to 3, 3 goes to
    // 4.5 and so 4. The two neighbours are therefore 2 and 1 wide and meet at 3.
    EXPECT_EQ(mapping.ToDevice({ 1, 1, 1, 1 }), (gfx::Rect { 1, 1, 2, 2 }));
    EXPECT_EQ(mapping.ToDevice({ 2, 1, 1, 1 }), (gfx::Rect { 3, 1, 1, 2 }));
    // Plain division would put device edge 1 at 0.67 and so 0; the expected answer is logical 1,
    // the pixel whose edge was placed there.
    EXPECT_EQ(mapping.ToLogical({ 1, 1, 2, 2 }), (gfx::Rect { 1, 1, 1, 1 }));
    EXPECT_EQ(mapping.ToLogical({ 3, 1, 1, 2 }), (gfx::Rect { 2, 1, 1, 1 }));
}

}
}
