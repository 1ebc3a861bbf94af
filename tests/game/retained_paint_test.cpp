// What the game window repaints after its controls change: the places that changed, worked out
// once for each paint, and every frame still equal to a full repaint.
#include "support/game_session.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Unit15::Game;

struct RetainedPaint : ::testing::Test {
    GameSession game;

    RetainedPaint()
    {
        game.form->Timer1->SetEnabled(false);
        game.form->Timer2->SetEnabled(false);
        game.desktop.SetReferenceCheck(true);
        game.Show();
        game.ParkFlakes();
        Game.Flakes[7]->SetBounds(100, 100, 10, 10);
        EXPECT_TRUE(game.RunFor(1));
    }

    ~RetainedPaint() override { EXPECT_TRUE(game.desktop.ReferenceDifferences().empty()); }

    // The pixels presented after `change` runs as one handler of the loop.
    std::int64_t PixelsPresentedAfter(std::function<void()> change)
    {
        std::int64_t before = game.backend.PresentedPixels();
        game.desktop.Post(std::move(change));
        EXPECT_TRUE(game.RunFor(1));
        return game.backend.PresentedPixels() - before;
    }
};

TEST_F(RetainedPaint, AFlakeMovedSeveralTimesInOneHandlerRepaintsItsFirstAndLastPlacesOnly)
{
    forms::TShape* flake = Game.Flakes[7];
    std::int64_t pixels = PixelsPresentedAfter([flake] {
        flake->SetBounds(103, 100, 10, 10);
        flake->SetBounds(400, 200, 10, 10);
        flake->SetBounds(105, 102, 10, 10);
    });
    EXPECT_EQ(pixels, 15 * 12);
}

TEST_F(RetainedPaint, AFlakeMovedAwayAndBackInOneHandlerRepaintsNothing)
{
    forms::TShape* flake = Game.Flakes[7];
    int presents = game.backend.PresentCount();
    EXPECT_EQ(PixelsPresentedAfter([flake] {
        flake->SetBounds(300, 300, 10, 10);
        flake->SetBounds(100, 100, 10, 10);
    }),
        0);
    EXPECT_EQ(game.backend.PresentCount(), presents);
}

TEST_F(RetainedPaint, AFlakeHiddenMovedAndShownAgainIsRepaintedAtBothPlaces)
{
    forms::TShape* flake = Game.Flakes[7];
    PixelsPresentedAfter([flake] {
        flake->SetVisible(false);
        flake->SetBounds(300, 300, 10, 10);
    });
    PixelsPresentedAfter([flake] { flake->SetVisible(true); });
    EXPECT_EQ(game.backend.Screen().Pixel(305, 305) & 0xFFFFFF, 0xFFFFFFu);
    // The reference check (at the end of every test) finds the old place repainted.
}


TEST_F(RetainedPaint, ABoxWhoseTextIsSetAndSetBackInOneHandlerPaintsNothing)
{
    forms::TEdit* box = game.form->Edit1;
    const forms::AnsiString text = box->Text();
    EXPECT_EQ(PixelsPresentedAfter([box, text] {
        box->SetText("x");
        box->SetText(text);
    }),
        0);
    // The box lies mostly above the window's top edge: its visible part is repainted.
    EXPECT_EQ(PixelsPresentedAfter([box] { box->SetText("x"); }), box->BoundsRect().Intersect(game.form->ClientRect()).Area());
}

}
