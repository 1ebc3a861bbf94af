// Where a mouse press lands on the game window, and what it does there.
#include "support/game_session.h"

#include <gtest/gtest.h>

namespace {

using desktop::MouseButton;
using Unit15::Game;

// The loop in the first test tells these apart by what is left after the press: Ends means RunFor
// returned false; Drag and FocusKeyBox are read from the form and the cursor; Nothing means the
// game still runs and none of those signs appeared.
enum class Outcome {
    Ends,
    Nothing,
    Drag,
    FocusKeyBox
};

struct PressCase {
    const char* where;
    gfx::Point at;
    MouseButton button;
    Outcome outcome;
};

TEST(GameMouse, APressEndsTheGameOnlyOnAFreePointOfTheBackground)
{
    // The points follow from the boxes. The player picture is 75 x 57 at 700, 450, so its last row
    // is 450 + 57 - 1 = 506. The flake is 10 x 10 at 400, 400, and its corner is about 7 pixels
    // from the centre at 405, 405, outside a disc of radius 5 but still within the control.
    const PressCase cases[] = {
        { "flake centre", { 405, 405 }, MouseButton::Left, Outcome::Nothing },
        { "flake box corner outside the disc", { 400, 400 }, MouseButton::Left, Outcome::Nothing },
        { "player picture, left", { 710, 460 }, MouseButton::Left, Outcome::Drag },
        { "player picture's free bottom row, left", { 710, 506 }, MouseButton::Left, Outcome::Drag },
        { "player picture, right", { 710, 460 }, MouseButton::Right, Outcome::Nothing },
        { "player picture, middle", { 710, 460 }, MouseButton::Middle, Outcome::Nothing },
        { "background, left", { 300, 600 }, MouseButton::Left, Outcome::Ends },
        { "background, right", { 300, 600 }, MouseButton::Right, Outcome::Ends },
        { "background, middle", { 300, 600 }, MouseButton::Middle, Outcome::Ends },
        { "disabled hit message box", { 100, 15 }, MouseButton::Left, Outcome::Ends },
        { "hit message box's last column, under the exit button", { 224, 15 }, MouseButton::Left, Outcome::Nothing },
        { "key box sliver", { 12, 2 }, MouseButton::Left, Outcome::FocusKeyBox },
        { "key box sliver, right", { 12, 2 }, MouseButton::Right, Outcome::FocusKeyBox },
        { "key box sliver, middle", { 12, 2 }, MouseButton::Middle, Outcome::FocusKeyBox },
    };
    for (const PressCase& c : cases) {
        GameSession game;
        game.form->Timer2->SetEnabled(false);
        game.Show();
        game.ParkFlakes();
        Game.Flakes[0]->SetBounds(400, 400, 10, 10);
        ASSERT_TRUE(game.RunFor(130)) << c.where; // the first tick puts the player at 700, 450

        game.backend.Press(c.at, c.button);
        // A false result is the only sign that the game has ended, so it is compared first, and
        // the state of the form is checked only for a game that still runs.
        bool running = game.RunFor(10);
        EXPECT_EQ(!running, c.outcome == Outcome::Ends) << c.where;
        if (!running)
            continue;
        bool dragging = game.form->DragControl() == game.form->Image2;
        // Each comparison works both ways: a Drag case must start a drag, and every other case
        // that gets here must not.
        EXPECT_EQ(dragging, c.outcome == Outcome::Drag) << c.where;
        EXPECT_EQ(game.backend.Cursor() == desktop::CursorShape::NoDrop, c.outcome == Outcome::Drag) << c.where;
        EXPECT_EQ(game.form->Edit1->Focused(), c.outcome == Outcome::FocusKeyBox) << c.where;
    }
}

TEST(GameMouse, TheExitButtonEndsTheGameWhenReleasedOverIt)
{
    GameSession game;
    game.form->Timer2->SetEnabled(false);
    game.Show();
    game.backend.Press({ 268, 16 });
    ASSERT_TRUE(game.RunFor(10));
    EXPECT_TRUE(game.form->Button1->Pressed());
    game.backend.MoveMouse({ 500, 500 });
    game.backend.Release({ 500, 500 }); // released elsewhere: no click
    ASSERT_TRUE(game.RunFor(10));
    EXPECT_FALSE(game.form->Button1->Pressed());
    // Press and release are both queued before the loop runs, so the one RunFor below handles the
    // whole click.
    game.backend.Press({ 268, 16 });
    game.backend.Release({ 268, 16 });
    EXPECT_FALSE(game.RunFor(10));
}

TEST(GameMouse, ADragEndsOnReleaseOrEscAndChangesNothing)
{
    GameSession game;
    // A picture tick at 250 ms would fall within this test and look for picture files that the
    // test does not write; an error box would then keep input from the window.
    game.form->Timer2->SetEnabled(false);
    game.Show();
    game.ParkFlakes();
    ASSERT_TRUE(game.RunFor(130));

    game.backend.Press({ 710, 460 });
    game.backend.MoveMouse({ 100, 100 });
    ASSERT_TRUE(game.RunFor(200)); // the game goes on during the drag
    EXPECT_EQ(game.form->DragControl(), game.form->Image2);
    EXPECT_TRUE(game.backend.MouseCaptured());
    // By 330 ms the snowfall ticks at 125 and 250 have run, the second during the drag. Each adds
    // one to PictureFrame, taking it from 1 to 3, and with Timer2 off no picture tick sets it
    // back.
    EXPECT_EQ(Game.PictureFrame, 3);
    game.backend.Release({ 100, 100 });
    ASSERT_TRUE(game.RunFor(10)); // released over the background: nothing is dropped, nothing ends
    EXPECT_EQ(game.form->DragControl(), nullptr);
    EXPECT_EQ(game.backend.Cursor(), desktop::CursorShape::Arrow);
    EXPECT_FALSE(game.backend.MouseCaptured());

    // This press finds the picture only if the first drag left it where it was.
    game.backend.Press({ 710, 460 });
    game.backend.KeyDown(desktop::Key::Escape);
    ASSERT_TRUE(game.RunFor(10)); // Esc ends the drag, not the game
    EXPECT_EQ(game.form->DragControl(), nullptr);
    EXPECT_EQ(game.form->Image2->BoundsRect(), (gfx::Rect { 700, 450, 75, 57 }));
}

TEST(GameMouse, NoPressDuringADragReachesAnyHandler)
{
    struct DragPressCase {
        const char* where;
        gfx::Point at;
        MouseButton button;
    };
    // Without a drag, most of these presses would end the game, press the exit button or focus the
    // key box.
    const DragPressCase cases[] = {
        { "background, right", { 300, 600 }, MouseButton::Right },
        { "background, middle", { 300, 600 }, MouseButton::Middle },
        { "background, left", { 300, 600 }, MouseButton::Left },
        { "hit message box, right", { 100, 15 }, MouseButton::Right },
        { "exit button, left", { 268, 16 }, MouseButton::Left },
        { "key box sliver, middle", { 12, 2 }, MouseButton::Middle },
        { "player picture, right", { 710, 460 }, MouseButton::Right },
        { "outside the window, right", { 300, 760 }, MouseButton::Right },
    };
    for (const DragPressCase& c : cases) {
        GameSession game;
        game.form->Timer2->SetEnabled(false);
        game.Show();
        game.ParkFlakes();
        ASSERT_TRUE(game.RunFor(130)) << c.where;
        // Without a button argument, Press and Release mean the left one, which is what starts a
        // drag.
        game.backend.Press({ 710, 460 });
        game.backend.MoveMouse(c.at);
        game.backend.Press(c.at, c.button);
        ASSERT_TRUE(game.RunFor(200)) << c.where;
        EXPECT_EQ(game.form->DragControl(), game.form->Image2) << c.where;
        EXPECT_FALSE(game.form->Button1->Pressed()) << c.where;
        EXPECT_FALSE(game.form->Edit1->Focused()) << c.where;

        // Releasing the middle button leaves the drag running; the left or right one ends it.
        game.backend.Release(c.at, c.button);
        ASSERT_TRUE(game.RunFor(10)) << c.where;
        EXPECT_EQ(game.form->DragControl() != nullptr, c.button == MouseButton::Middle) << c.where;
        // In the middle-button case this release ends the drag. In the others the drag is already
        // over, and a stray left release, even over the exit button, must not count as a click.
        game.backend.Release(c.at);
        ASSERT_TRUE(game.RunFor(200)) << c.where;
        EXPECT_EQ(game.form->DragControl(), nullptr) << c.where;
        EXPECT_EQ(game.backend.Cursor(), desktop::CursorShape::Arrow) << c.where;
    }
}

TEST(GameMouse, TheWindowManagersCloseRequestEndsTheGame)
{
    GameSession game;
    game.form->Timer2->SetEnabled(false);
    game.Show();
    game.backend.RequestClose();
    EXPECT_FALSE(game.RunFor(10));
}

}
