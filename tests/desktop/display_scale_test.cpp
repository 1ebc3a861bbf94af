// The desktop's scale from the X resources, and how the program's pixels lie on the display's.
#include "desktop/display_mapping.h"
#include "desktop/x11_desktop_scale.h"
#include "support/gfx_printers.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// A dpi of 143 is 1.49 times 96 and gives 1, 144 is exactly 1.5 and gives 2, and 239.9 is just
// under 2.5 and stays at 2. A missing, non-numeric, zero or negative value falls back to 1, and a
// huge one stops at kMaxDesktopScale.
TEST(DesktopScale, XftDpiDividedBy96AndRounded)
{
    struct Case {
        const char* resources;
        int scale;
    };
    const Case cases[] = {
        { "", 1 },
        { "Xcursor.size:\t24\n", 1 },
        { "Xft.dpi:\t96\n", 1 },
        { "Xft.dpi:\t120\n", 1 },
        { "Xft.dpi:\t143\n", 1 },
        { "Xft.dpi:\t144\n", 2 },
        { "Xft.dpi:\t192\n", 2 },
        { "Xft.dpi:\t239.9\n", 2 },
        { "Xft.dpi:\t288\n", 3 },
        { "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2 },
        { "Xft.dpi: 192", 2 },                     // no final newline, a space
        { "  Xft.dpi:\t192\n", 2 },                // leading white space
        { "Xft.dpi:\t96\nXft.dpi:\t192\n", 2 },    // the last one counts
        { "XXft.dpi:\t192\n*dpi:\t192\n", 1 },     // other names
        { "Xft.dpi:\tlarge\n", 1 },
        { "Xft.dpi:\t-192\n", 1 },
        { "Xft.dpi:\t0\n", 1 },
        { "Xft.dpi:\tnan\n", 1 },
        { "Xft.dpi:\t1e300\n", kMaxDesktopScale },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopScaleFromResources(c.resources), c.scale) << '"' << c.resources << '"';
}

// Without a usable Xcursor.size the expected sizes are two ninths of the dpi, rounded down: 96
// gives 21.3 and so 21, 192 gives 42.7 and so 42, 144 gives 32. With neither resource the size is
// 0, and 1e9 is held to 512.
TEST(DesktopScale, TheCursorSizeIsXcursorSizeElseFollowsXftDpi)
{
    struct Case {
        const char* resources;
        int size;
    };
    const Case cases[] = {
        { "", 0 },
        { "Xft.dpi:\t96\n", 21 },
        { "Xft.dpi:\t192\n", 42 },
        { "Xft.dpi:\t192\nXcursor.size:\t32\n", 32 },
        { "Xcursor.size:\t48\nXcursor.theme:\tAdwaita\n", 48 },
        { "Xcursor.size:\tbig\nXft.dpi:\t144\n", 32 },
        { "Xcursor.size:\t1e9\n", 512 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CursorSizeFromResources(c.resources), c.size) << '"' << c.resources << '"';
}

TEST(DisplayMapping, TheWorkAreaDividedByTheScaleMapsBackOntoAllOfIt)
{
    struct Case {
        int scale;
        gfx::Rect device;
        gfx::Rect logical;
    };
    // Corner and size are each divided on their own and rounded down: 27 and 2133 over 2 give 13
    // and 1066, while a height taken from the halved bottom edge, 2160 / 2 - 13, would be 1067. A
    // corner at -100 over 3 goes down to -34, not to -33.
    const Case cases[] = {
        { 1, { 0, 0, 1024, 738 }, { 0, 0, 1024, 738 } },
        { 2, { 0, 0, 2048, 1476 }, { 0, 0, 1024, 738 } },
        { 2, { 0, 0, 3841, 2133 }, { 0, 0, 1920, 1066 } },
        { 2, { 1920, 27, 3840, 2133 }, { 960, 13, 1920, 1066 } },
        { 3, { 0, 0, 3840, 2160 }, { 0, 0, 1280, 720 } },
        { 3, { -100, 0, 3000, 2000 }, { -34, 0, 1000, 666 } },
    };
    for (const Case& c : cases) {
        const DisplayMapping mapping { c.scale, c.device };
        EXPECT_EQ(mapping.LogicalArea(), c.logical) << c.scale;
        // 1066 logical rows times 2 are only 2132 device rows, yet 2133 must come back: the
        // remainder of the division belongs to the last logical row or column, or a strip at the
        // edge would belong to no window.
        EXPECT_EQ(mapping.ToDevice(c.logical), c.device) << c.scale;
        EXPECT_EQ(mapping.ToLogical(c.device), c.logical) << c.scale;
    }
}

TEST(DisplayMapping, AWindowInsideTheWorkAreaTakesScaleTimesItsPixels)
{
    const DisplayMapping mapping { 2, { 10, 21, 2001, 1001 } }; // logical {5, 10, 1000, 500}
    // Places are scaled from the work area's corner, not from the display's: logical y 10 is
    // device 21, where plain doubling would give 20.
    EXPECT_EQ(mapping.ToDevice({ 5, 10, 100, 50 }), (gfx::Rect { 10, 21, 200, 100 }));
    // This window ends at the area's right and bottom edges, so it gets the odd device pixel too:
    // 1801 instead of 1800, and 901 instead of 900.
    EXPECT_EQ(mapping.ToDevice({ 105, 60, 900, 450 }), (gfx::Rect { 210, 121, 1801, 901 }));
    EXPECT_EQ(mapping.ToLogical({ 10, 21, 200, 100 }), (gfx::Rect { 5, 10, 100, 50 }));
    // A place between device pixels of a logical one is rounded down, both edges.
    EXPECT_EQ(mapping.ToLogical({ 11, 22, 201, 101 }), (gfx::Rect { 5, 10, 101, 51 }));
    // The left edge lies one device pixel before the area. Rounding -1 / 2 towards zero would put
    // both edges at 5 and leave the rectangle empty.
    EXPECT_EQ(mapping.ToLogical({ 9, 20, 2, 2 }), (gfx::Rect { 4, 9, 1, 1 }));
    // The / of C++ would make 0 of -1 / 2. An exact quotient such as -2 / 2 must not be lowered
    // any further.
    EXPECT_EQ(FloorDiv(-1, 2), -1);
    EXPECT_EQ(FloorDiv(-2, 2), -1);
    EXPECT_EQ(FloorDiv(3, 2), 1);
}

}
}
