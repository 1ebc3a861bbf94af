// The desktop's scale and cursor size from the X resources.
#include "platform/x11_desktop_scale.h"
#include "support/gfx_printers.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// Checks how the text of the X resources becomes a desktop scale and a cursor size. Both tests run
// a table of resource strings through one function, printing the string when a row fails.
TEST(DesktopScale, XftDpiOver96Exactly)
{
    struct Case {
        const char* resources;
        gfx::Scale scale;
    };
    const gfx::Scale oneAndAQuarter = gfx::Scale::Ratio(5, 4);
    // The value is rounded to a whole dpi and divided by 96: 119.6 becomes 120, hence 5/4, but 143
    // stays 143/96. Results below 1, such as 72 dpi, and unusable values give 1, and huge ones
    // stop at kMaxDesktopScale.
    const Case cases[] = {
        { "", 1 },
        { "Xcursor.size:\t24\n", 1 },
        { "Xft.dpi:\t72\n", 1 },
        { "Xft.dpi:\t96\n", 1 },
        { "Xft.dpi:\t120\n", oneAndAQuarter },
        { "Xft.dpi:\t119.6\n", oneAndAQuarter },
        { "Xft.dpi:\t143\n", gfx::Scale::Ratio(143, 96) },
        { "Xft.dpi:\t144\n", gfx::Scale::Ratio(3, 2) },
        { "Xft.dpi:\t168\n", gfx::Scale::Ratio(7, 4) },
        { "Xft.dpi:\t192\n", 2 },
        { "Xft.dpi:\t239.9\n", gfx::Scale::Ratio(5, 2) },
        { "Xft.dpi:\t288\n", 3 },
        { "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2 },
        { "Xft.dpi: 192", 2 },                  // no final newline, a space
        { "  Xft.dpi:\t192\n", 2 },             // leading white space
        { "Xft.dpi:\t96\nXft.dpi:\t192\n", 2 }, // the last one counts
        { "XXft.dpi:\t192\n*dpi:\t192\n", 1 },  // other names
        { "Xft.dpi:\tlarge\n", 1 },
        { "Xft.dpi:\t-192\n", 1 },
        { "Xft.dpi:\t0\n", 1 },
        { "Xft.dpi:\tnan\n", 1 },
        { "Xft.dpi:\t1e300\n", kMaxDesktopScale },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopScaleFromResources(c.resources), c.scale) << '"' << c.resources << '"';
}

TEST(DesktopScale, TheCursorSizeIsXcursorSizeElseFollowsXftDpi)
{
    struct Case {
        const char* resources;
        int size;
    };
    // Without a usable Xcursor.size the expected sizes fit dpi * 16 / 72, rounded down: 96 gives
    // 21, 144 gives 32 and 192 gives 42. An explicit size wins over the dpi and is capped at 512;
    // with neither resource the result is 0.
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

}
}
