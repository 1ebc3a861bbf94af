// The game window's place on the screen when someone else moves or sizes it.
#include "support/game_session.h"

#include <gtest/gtest.h>

namespace {

const gfx::Rect kWorkArea { 0, 0, 1024, 738 };

// The game shown on a 1024 x 738 work area, without the picture tick (no picture files here).
class ShownGame : public ::testing::Test {
protected:
    ShownGame()
    {
        game.form->Timer2->SetEnabled(false);
        game.Show();
        EXPECT_TRUE(game.RunFor(10));
    }

    GameSession game;
};

class WindowGeometry : public ShownGame, public ::testing::WithParamInterface<gfx::Rect> { };

TEST_P(WindowGeometry, AWindowMovedAwayIsFittedBackWithinOneTick)
{
    game.backend.MoveWindowExternally(GetParam());
    ASSERT_TRUE(game.RunFor(125));
    EXPECT_EQ(game.backend.WindowRect(), kWorkArea);
    EXPECT_EQ(game.form->BoundsRect(), kWorkArea);
    EXPECT_EQ(game.form->Image1->BoundsRect(), (gfx::Rect { 0, 0, 1024, 738 }));
    // Asked once, and not again while it stays in place.
    EXPECT_EQ(game.backend.PlacementRequests(), 1);
    ASSERT_TRUE(game.RunFor(500));
    EXPECT_EQ(game.backend.PlacementRequests(), 1);
}

INSTANTIATE_TEST_SUITE_P(Places, WindowGeometry,
    ::testing::Values(gfx::Rect { 100, 100, 1024, 738 }, gfx::Rect { -150, -73, 1024, 738 },
        gfx::Rect { 0, 0, 300, 200 }, gfx::Rect { 100, 100, 1280, 994 }));

TEST_F(ShownGame, AReportOfThePlaceTheWindowHasAsksForNothing)
{
    game.backend.MoveWindowExternally(kWorkArea);
    ASSERT_TRUE(game.RunFor(300));
    EXPECT_EQ(game.backend.PlacementRequests(), 0);
    EXPECT_EQ(game.backend.WindowRect(), kWorkArea);
}

}
