// The Desktop's reference check: a frame left by the paints is compared with a full repaint.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "desktop/window.h"
#include "support/gfx_printers.h"

#include <gtest/gtest.h>

namespace {

using desktop::Desktop;
using desktop::HeadlessBackend;

// Paints itself in one colour, which a test may change without saying so.
class PlainWindow : public desktop::Window {
public:
    using desktop::Window::Window;
    gfx::Color colour { 0x204060 };

protected:
    void OnPaint(gfx::Canvas& canvas) override { canvas.FillRect(canvas.Clip(), colour); }
};

struct ReferenceFixture : ::testing::Test {
    HeadlessBackend backend { { 0, 0, 200, 100 } };
    Desktop desktop { backend };
    PlainWindow window { desktop };

    ReferenceFixture()
    {
        desktop.SetReferenceCheck(true);
        desktop.SetPrimaryWindow(&window);
        window.SetBounds({ 0, 0, 200, 100 });
        window.SetVisible(true);
        desktop.RunUntilTime(0);
    }
};

TEST_F(ReferenceFixture, AFrameThatMatchesItsFullRepaintPasses)
{
    window.colour = 0xFF0000;
    window.Invalidate();
    desktop.RunUntilTime(0);
    window.Invalidate({ 10, 10, 5, 5 });
    desktop.RunUntilTime(0);
    EXPECT_TRUE(desktop.ReferenceDifferences().empty());
}

TEST_F(ReferenceFixture, AChangeLeftOutOfTheInvalidAreaIsFound)
{
    // The window's look changes everywhere, but only a small square is repainted: the rest of
    // the frame keeps the old colour, which a full repaint would not show.
    window.colour = 0xFF0000;
    window.Invalidate({ 10, 20, 5, 5 });
    desktop.RunUntilTime(0);
    ASSERT_EQ(desktop.ReferenceDifferences().size(), 1u);
    const Desktop::PaintDifference& difference = desktop.ReferenceDifferences()[0];
    EXPECT_EQ(difference.pixels, 200 * 100 - 5 * 5);
    EXPECT_EQ(difference.box, (gfx::Rect { 0, 0, 200, 100 }));
    // The reference is painted into a buffer of its own: the frame still shows what the paint left.
    EXPECT_EQ(backend.Screen().Pixel(0, 0) & 0xFFFFFF, 0x204060u);
    EXPECT_EQ(backend.Screen().Pixel(12, 22) & 0xFFFFFF, 0xFF0000u);
}

}
