// The rule that places the program's pixels on a display's: floor(x * scale), and its inverse.
#include "gfx/scale.h"
#include "support/gfx_printers.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(Scale, IsHeldAsAReducedFractionOfAtLeastOne)
{
    // Equality and the accessors both see lowest terms: 120/96 loses its common factor 24 and
    // becomes 5/4.
    EXPECT_EQ(Scale::Ratio(120, 96), Scale::Ratio(5, 4));
    EXPECT_EQ(Scale::Ratio(120, 96).Numerator(), 5);
    EXPECT_EQ(Scale::Ratio(120, 96).Denominator(), 4);
    EXPECT_EQ(Scale::Ratio(192, 96), Scale(2));
    EXPECT_TRUE(Scale::Ratio(192, 96).Whole());
    EXPECT_FALSE(Scale::Ratio(144, 96).Whole());
    // Ratios below one, and those with a zero on either side, come out as 1 instead of shrinking
    // or dividing by zero.
    EXPECT_EQ(Scale::Ratio(72, 96), Scale(1));
    EXPECT_EQ(Scale::Ratio(0, 96), Scale(1));
    EXPECT_EQ(Scale::Ratio(96, 0), Scale(1));
    EXPECT_EQ(Scale(0), Scale(1));
}

TEST(Scale, EdgesGoToTheFloorOfTheirScaledPlaceAndEveryDevicePixelToTheLogicalOneItLiesIn)
{
    struct Case {
        Scale scale;
        // The scale rounded to the nearest integer, halves upwards: 5/4 gives 1, 3/2 gives 2, 5/2
        // gives 3.
        int penWidth;
        int deviceOf3; // ToDevice(3)
        // Tells floor from truncation: at 5/4, -1.25 must go to -2, not -1.
        int deviceOfMinus1;
    };
    const Case cases[] = {
        { 1, 1, 3, -1 },
        { 2, 2, 6, -2 },
        { 3, 3, 9, -3 },
        { Scale::Ratio(5, 4), 1, 3, -2 },
        { Scale::Ratio(3, 2), 2, 4, -2 },
        { Scale::Ratio(7, 4), 2, 5, -2 },
        { Scale::Ratio(5, 2), 3, 7, -3 },
    };
    for (const Case& c : cases) {
        const Scale& s = c.scale;
        EXPECT_EQ(s.PenWidth(), c.penWidth) << ::testing::PrintToString(s);
        EXPECT_EQ(s.ToDevice(3), c.deviceOf3) << ::testing::PrintToString(s);
        EXPECT_EQ(s.ToDevice(-1), c.deviceOfMinus1) << ::testing::PrintToString(s);
        // A size is the distance between scaled edges, not a scaled size, so neighbouring
        // rectangles still meet. At 3/2, width 3 from x = 1 gives 6 - 1 = 5, while ToDevice(3) is
        // 4.
        EXPECT_EQ(s.ToDevice(Rect { 1, 2, 3, 4 }), (Rect { s.ToDevice(1), s.ToDevice(2), s.ToDevice(4) - s.ToDevice(1), s.ToDevice(6) - s.ToDevice(2) }));
        // Every logical pixel covers at least one device pixel, and every device pixel lies in
        // exactly one logical pixel: the one ToLogical names.
        for (int x = -40; x < 40; ++x)
            EXPECT_GE(s.ToDevice(x + 1) - s.ToDevice(x), 1) << ::testing::PrintToString(s) << " at " << x;
        // Negative positions are included because rounding towards zero would fail there.
        for (int d = -60; d < 60; ++d) {
            const int x = s.ToLogical(d);
            EXPECT_TRUE(s.ToDevice(x) <= d && d < s.ToDevice(x + 1)) << ::testing::PrintToString(s) << " at " << d;
        }
    }
}

}
}
