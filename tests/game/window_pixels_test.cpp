// A window whose pixels cannot be had: at the first showing it fails the start-up; later, when
// the work area grows, it is reported and the game goes on at the size it had.
#include "support/game_session.h"

#include <gtest/gtest.h>

namespace {

const gfx::Rect kWorkArea { 0, 0, 1024, 738 };

TEST(WindowPixels, NoPixelsForTheFirstShowingFailTheStartUpAndTheBoxStillShows)
{
    GameSession game;
    game.form->Timer2->SetEnabled(false);
    game.backend.SetPixelLimit(1000 * 700);
    std::exception_ptr failure;
    try {
        game.app->ShowMainForm();
    } catch (...) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(forms::TApplication::StartupFailureText(failure), "Exception EOutOfMemory.\nOut of memory.");

    bool boxShown = false;
    game.desktop.SetTimer(5, [&] { boxShown = boxShown || (game.app->OpenErrorBox() && game.backend.Shown()); });
    game.backend.InjectAt(500, GameSession::KeyEvent(desktop::Key::Return));
    testing::internal::CaptureStderr();
    game.app->ShowStartupFailure(failure);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(game.backend.NowMs(), 500); // the box waited for the user
}

TEST(WindowPixels, AWorkAreaTooBigForThePixelsIsReportedAndTheGameGoesOnAtItsSize)
{
    GameSession game;
    game.form->Timer2->SetEnabled(false);
    game.script.assign(100000, 3); // every flake falls
    game.Show();
    ASSERT_TRUE(game.RunFor(10));
    game.backend.SetPixelLimit(1024 * 768);
    game.AnswerErrorBoxes();
    game.backend.SetWorkArea({ 0, 0, 1280, 994 });
    ASSERT_TRUE(game.RunFor(1000));

    ASSERT_FALSE(game.boxes.empty());
    EXPECT_EQ(game.boxes.front(), "Out of memory.");
    EXPECT_EQ(game.backend.WindowRect(), kWorkArea);
    EXPECT_EQ(game.form->BoundsRect(), kWorkArea);
    // The snow goes on: at a tick every flake falls, the last one too.
    game.ParkFlakes();
    ASSERT_TRUE(game.RunFor(125));
    for (forms::TShape* flake : Unit15::Game.Flakes)
        EXPECT_GT(flake->BoundsRect().y, 300);
    EXPECT_EQ(game.boxes.size(), 1u);
}

}
