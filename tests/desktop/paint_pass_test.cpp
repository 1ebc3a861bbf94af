// A paint goes through the windows once, bottom up: each window gets all the rectangles it paints
// in one call, and a window that fails to paint some leaves the rest of the frame painted.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "desktop/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

using desktop::Desktop;
using desktop::HeadlessBackend;

bool ByPlace(const gfx::Rect& a, const gfx::Rect& b)
{
    return std::tie(a.y, a.x, a.h, a.w) < std::tie(b.y, b.x, b.h, b.w);
}

// Fills what it is asked to paint with its colour, records the rectangles of each call outside
// the reference frame, and fails, without painting, a rectangle that holds `failAt`.
class PassWindow : public desktop::Window {
public:
    PassWindow(Desktop& desktop, gfx::Color colour)
        : desktop::Window(desktop)
        , colour(colour)
    {
    }

    gfx::Color colour;
    std::vector<std::vector<gfx::Rect>> calls;
    gfx::Point failAt { -1, -1 };

protected:
    void PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects) override
    {
        if (!GetDesktop().PaintingReference()) {
            calls.emplace_back(rects.begin(), rects.end());
            std::sort(calls.back().begin(), calls.back().end(), ByPlace);
        }
        desktop::Window::PaintRects(canvas, rects);
    }
    void OnPaint(gfx::Canvas& canvas) override
    {
        if (canvas.Clip().Contains(failAt) && !GetDesktop().PaintingReference())
            throw std::runtime_error("cannot paint");
        canvas.FillRect(canvas.Clip(), colour);
    }
};

struct PaintPass : ::testing::Test {
    HeadlessBackend backend { { 0, 0, 200, 100 } };
    Desktop desktop { backend };
    PassWindow parent { desktop, 0x102030 };
    PassWindow box { desktop, 0xA0A0A0 };
    PassWindow glass { desktop, 0x00FF00 };
    int failures { 0 };

    PaintPass()
    {
        desktop.SetReferenceCheck(true);
        desktop.SetFailureHandler([this](std::exception_ptr) { ++failures; });
        desktop.SetPrimaryWindow(&parent);
        parent.SetBounds({ 0, 0, 200, 100 });
        parent.SetVisible(true);
        for (auto [above, place] : { std::pair { &box, gfx::Rect { 50, 20, 40, 30 } }, std::pair { &glass, gfx::Rect { 120, 20, 40, 30 } } }) {
            above->SetBounds(place);
            above->SetVisible(true);
        }
        desktop.RunUntilTime(0);
        parent.calls.clear();
        box.calls.clear();
        glass.calls.clear();
    }
    ~PaintPass() override { EXPECT_TRUE(desktop.ReferenceDifferences().empty()); }

    gfx::Color At(int x, int y) const { return backend.Screen().Row(y)[x] & 0xFFFFFFu; }
};

TEST_F(PaintPass, EachWindowGetsAllItsRectanglesInOneCallAndThoseAboveOnlyWhatMeetsThem)
{
    parent.Invalidate({ 0, 0, 10, 10 });
    parent.Invalidate({ 40, 60, 20, 10 });
    parent.Invalidate({ 150, 40, 20, 20 }); // over the glass's bottom right corner, 10 x 10
    box.Invalidate({ 0, 0, 5, 5 });
    desktop.RunUntilTime(0);

    using Rects = std::vector<gfx::Rect>;
    ASSERT_EQ(parent.calls.size(), 1u);
    // The bottom window paints beneath the box too: windows do not clip each other.
    EXPECT_EQ(parent.calls[0], (Rects { { 0, 0, 10, 10 }, { 50, 20, 5, 5 }, { 150, 40, 20, 20 }, { 40, 60, 20, 10 } }));
    EXPECT_EQ(box.calls, (std::vector<Rects> { { { 0, 0, 5, 5 } } }));
    EXPECT_EQ(glass.calls, (std::vector<Rects> { { { 30, 20, 10, 10 } } }));
}

TEST_F(PaintPass, AFailingRectangleLeavesTheOtherRectanglesAndWindowsPaintedAndIsReportedOnce)
{
    desktop.SetReferenceCheck(false); // the colours change without saying so
    parent.failAt = { 5, 5 };
    parent.colour = box.colour = glass.colour = 0x0000FF;
    parent.Invalidate({ 0, 0, 10, 10 });
    parent.Invalidate({ 180, 80, 10, 10 });
    box.Invalidate({ 0, 0, 5, 5 });
    glass.Invalidate({ 0, 0, 5, 5 });
    desktop.RunUntilTime(0);

    EXPECT_EQ(failures, 1);
    EXPECT_EQ(At(5, 5), 0x102030u); // as it was
    EXPECT_EQ(At(185, 85), 0x0000FFu);
    EXPECT_EQ(At(52, 22), 0x0000FFu);
    EXPECT_EQ(At(122, 22), 0x0000FFu);
}

}
