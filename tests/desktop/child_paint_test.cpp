// Which windows paint where: nothing is painted under an opaque child window, and such a child
// paints again only where it changed or where what it showed was lost.
#include "desktop/desktop.h"
#include "desktop/headless_backend.h"
#include "desktop/window.h"

#include <gtest/gtest.h>

namespace {

using desktop::Desktop;
using desktop::HeadlessBackend;

// Fills what it is asked to paint with its colour and counts the pixels it painted.
class CountingWindow : public desktop::Window {
public:
    CountingWindow(Desktop& desktop, gfx::Color colour, bool opaque)
        : desktop::Window(desktop)
        , m_colour(colour)
        , m_opaque(opaque)
    {
    }
    bool Opaque() const override { return m_opaque; }
    long long painted { 0 };

protected:
    void OnPaint(gfx::Canvas& canvas) override
    {
        // Painting for the reference check fills the same pixels but is not counted, or the totals
        // below would be too high.
        if (GetDesktop().PaintingReference())
            return canvas.FillRect(canvas.Clip(), m_colour);
        // Adds up clip areas, so a pixel painted twice counts twice and the exact totals also rule
        // out repeated painting.
        painted += canvas.Clip().Area();
        canvas.FillRect(canvas.Clip(), m_colour);
    }

private:
    gfx::Color m_colour;
    bool m_opaque;
};

// A 200 x 100 parent with two 40 x 30 children that do not touch: the opaque box at x 50 to 90 and
// the see-through glass at x 120 to 160, both at y 20 to 50.
struct ChildPaint : ::testing::Test {
    HeadlessBackend backend { { 0, 0, 200, 100 } };
    Desktop desktop { backend };
    CountingWindow parent { desktop, 0x102030, false };
    CountingWindow box { desktop, 0xA0A0A0, true };
    CountingWindow glass { desktop, 0x00FF00, false };

    ChildPaint()
    {
        desktop.SetReferenceCheck(true);
        desktop.SetPrimaryWindow(&parent);
        parent.SetBounds({ 0, 0, 200, 100 });
        parent.SetVisible(true);
        for (auto [child, place] : { std::pair { &box, gfx::Rect { 50, 20, 40, 30 } }, std::pair { &glass, gfx::Rect { 120, 20, 40, 30 } } }) {
            child->SetParent(&parent);
            child->SetBounds(place);
            child->SetVisible(true);
        }
        Paint();
    }
    // Each test also ends by requiring that the reference check found no differences.
    ~ChildPaint() override { EXPECT_TRUE(desktop.ReferenceDifferences().empty()); }

    void Paint()
    {
        // Running to the present time does the pending painting without moving the clock; the
        // counts then start from zero.
        desktop.RunUntilTime(backend.NowMs());
        parent.painted = box.painted = glass.painted = 0;
    }
};

TEST_F(ChildPaint, AChangeOfTheParentUnderAnOpaqueChildLeavesTheChildAloneAndIsPaintedAroundIt)
{
    // This area holds the whole box, so the parent paints 3000 - 1200 = 1800 pixels.
    parent.Invalidate({ 40, 10, 60, 50 });
    desktop.RunUntilTime(0);
    EXPECT_EQ(box.painted, 0);
    EXPECT_EQ(parent.painted, 60 * 50 - 40 * 30);
}

TEST_F(ChildPaint, AChildThatIsNotOpaqueIsPaintedOverEveryChangeOfTheParentBeneathIt)
{
    // Meets the glass only at x 120 to 130, y 20 to 30; the parent still paints all 400 pixels, as
    // the glass hides nothing.
    parent.Invalidate({ 110, 10, 20, 20 });
    desktop.RunUntilTime(0);
    EXPECT_EQ(glass.painted, 10 * 10);
    EXPECT_EQ(parent.painted, 20 * 20);
}

TEST_F(ChildPaint, AnOpaqueChildPaintsWhereItChanged)
{
    box.Invalidate({ 0, 0, 5, 5 });
    desktop.RunUntilTime(0);
    EXPECT_EQ(box.painted, 5 * 5);
    EXPECT_EQ(parent.painted, 0);
}

TEST_F(ChildPaint, WhatWasLostIsPaintedByEveryWindowThere)
{
    // The event names no area, and the whole window is painted again: the parent's share is 20000
    // - 1200, the ground under the glass included.
    desktop::InputEvent exposed;
    exposed.kind = desktop::InputEvent::Kind::Exposed;
    backend.Inject(exposed);
    desktop.RunUntilTime(0);
    EXPECT_EQ(box.painted, 40 * 30);
    EXPECT_EQ(parent.painted, 200 * 100 - 40 * 30);
}

TEST_F(ChildPaint, AnOpaqueChildThatMovesOffAnotherUncoversIt)
{
    CountingWindow lid { desktop, 0x0000FF, true };
    lid.SetParent(&parent);
    lid.SetBounds({ 70, 40, 40, 30 }); // over the box's bottom right corner, 20 x 10
    lid.SetVisible(true);
    Paint();
    // Paint() does not know the lid, so its count is reset here.
    lid.painted = 0;
    // The new place is clear of the box, which gets back x 70 to 90, y 40 to 50: 200 pixels.
    lid.SetBounds({ 150, 60, 40, 30 });
    desktop.RunUntilTime(0);
    EXPECT_EQ(box.painted, 20 * 10);
    EXPECT_EQ(lid.painted, 40 * 30);
}
}
