// What the game window shows on screen.
#include "support/game_session.h"

#include "forms/system_colors.h"
#include "game/embedded_pictures.h"
#include "gfx/jpeg.h"

#include <gtest/gtest.h>

namespace {

using Unit15::Game;

// The picture is decoded on the first call and kept in a static, so the returned reference stays
// valid for the rest of the run. Tests read it at screen coordinates, which works because the
// window draws it unscaled from its top left corner.
const gfx::Bitmap& Background()
{
    static const gfx::JpegImage image = gfx::DecodeJpeg(embedded::background_jpg());
    return image.pixels;
}

TEST(GameDrawing, TheBackgroundIsDrawnAtNaturalSizeWithTheDesktopColourBeyond)
{
    // The area is larger than the 1024 x 768 picture, so columns from 1024 and rows from 768 are
    // left to the desktop colour.
    GameSession game({ 0, 0, 1280, 994 });
    game.form->Timer2->SetEnabled(false);
    game.Show();
    game.ParkFlakes();
    ASSERT_TRUE(game.RunFor(1));
    const gfx::Bitmap& screen = game.backend.Screen();
    ASSERT_EQ(screen.Width(), 1280);
    ASSERT_EQ(screen.Height(), 994);
    gfx::Color desktopColour = forms::ColorToRgb(forms::clBackground);
    const gfx::Point samples[] = { { 500, 300 }, { 1023, 767 }, { 0, 700 }, { 900, 40 } };
    for (gfx::Point p : samples)
        EXPECT_EQ(screen.Pixel(p.x, p.y), Background().Pixel(p.x, p.y)) << p.x << ", " << p.y;
    EXPECT_EQ(screen.Pixel(1024, 300), desktopColour);
    EXPECT_EQ(screen.Pixel(500, 768), desktopColour);
    EXPECT_EQ(screen.Pixel(1279, 993), desktopColour);
}

TEST(GameDrawing, AFlakeIsAWhiteDiscWhoseBoxCornersShowTheBackground)
{
    GameSession game;
    game.form->Timer2->SetEnabled(false);
    game.Show();
    game.ParkFlakes();
    // Placed after ParkFlakes, which would move it, and looked at after 1 ms, before a snowfall
    // tick can.
    Game.Flakes[7]->SetBounds(400, 300, 10, 10);
    ASSERT_TRUE(game.RunFor(1));
    const gfx::Bitmap& screen = game.backend.Screen();
    constexpr gfx::Color white = 0xFFFFFF;
    // The box covers 400 to 409 by 300 to 309, so these are the disc's middle and the places where
    // it touches the left and top edges.
    EXPECT_EQ(screen.Pixel(405, 305), white);
    EXPECT_EQ(screen.Pixel(400, 305), white);
    EXPECT_EQ(screen.Pixel(405, 300), white);
    for (gfx::Point corner : { gfx::Point { 400, 300 }, gfx::Point { 409, 300 }, gfx::Point { 400, 309 }, gfx::Point { 409, 309 } })
        EXPECT_EQ(screen.Pixel(corner.x, corner.y), Background().Pixel(corner.x, corner.y)) << corner.x << ", " << corner.y;
}

TEST(GameDrawing, TheEmbeddedPlayerPictureIsDrawn75By56LeavingTheBottomRowFree)
{
    GameSession game;
    game.form->Timer2->SetEnabled(false);
    game.Show();
    game.ParkFlakes();
    // The first tick would put the player at 700, 450; after 1 ms it still lies at 280, 248.
    ASSERT_TRUE(game.RunFor(1));
    const gfx::Bitmap& screen = game.backend.Screen();
    gfx::JpegImage player = gfx::DecodeJpeg(embedded::player_jpg());
    // Nearest neighbour: box pixel (x, y) shows picture pixel (x * 100 / 75, y * 75 / 56).
    for (gfx::Point p : { gfx::Point { 0, 0 }, gfx::Point { 74, 55 }, gfx::Point { 37, 20 } })
        EXPECT_EQ(screen.Pixel(280 + p.x, 248 + p.y), player.pixels.Pixel(p.x * 100 / 75, p.y * 75 / 56));
    // Keeping the 100 x 75 shape at width 75 gives 75 * 75 / 100 = 56 rows, one fewer than the box
    // has, so screen row 304 stays uncovered.
    EXPECT_EQ(screen.Pixel(300, 248 + 56), Background().Pixel(300, 248 + 56));
}

// The key box's rows inside the window, columns 8 to 16 and rows 0 to 4: its face and frame.
std::vector<gfx::Color> KeyBoxSliver(const gfx::Bitmap& screen)
{
    std::vector<gfx::Color> pixels;
    // The box starts at row -16 and is 21 high, which leaves these five rows on screen.
    for (int y = 0; y <= 4; ++y) {
        for (int x = 8; x <= 16; ++x)
            pixels.push_back(screen.Pixel(x, y));
    }
    return pixels;
}

TEST(GameDrawing, TheKeyBoxShowsNoTextOrCaretWhenFocused)
{
    GameSession game;
    game.form->Timer2->SetEnabled(false);
    game.Show();
    game.ParkFlakes();
    ASSERT_TRUE(game.RunFor(1));
    const std::vector<gfx::Color> unfocused = KeyBoxSliver(game.backend.Screen());
    // Without this check the comparisons below would also pass if the box were not drawn at all.
    EXPECT_EQ(game.backend.Screen().Pixel(11, 0), forms::ColorToRgb(forms::clSkyBlue));

    // Focused while it still holds "Edit1", with the caret at the start, and again once the first
    // tick has emptied it.
    game.backend.Inject(GameSession::KeyEvent(desktop::Key::Tab));
    ASSERT_TRUE(game.RunFor(1));
    ASSERT_TRUE(game.form->Edit1->Focused());
    EXPECT_EQ(KeyBoxSliver(game.backend.Screen()), unfocused);
    ASSERT_TRUE(game.RunFor(130));
    ASSERT_EQ(game.form->Edit1->Text(), "");
    EXPECT_EQ(KeyBoxSliver(game.backend.Screen()), unfocused);
}

TEST(GameDrawing, ATickRepaintsOnlyTheChangedAreas)
{
    GameSession game;
    game.form->Timer2->SetEnabled(false);
    game.Show();
    ASSERT_TRUE(game.RunFor(1));
    // The count is cumulative and already holds the first paint, so the tick's share is taken as a
    // difference.
    std::int64_t before = game.backend.PresentedPixels();
    ASSERT_TRUE(game.RunFor(125));
    std::int64_t tickPixels = game.backend.PresentedPixels() - before;
    EXPECT_GT(tickPixels, 0);
    // A full repaint would be 1024 * 738 = 755712 pixels; the limit is 75571.
    EXPECT_LT(tickPixels, 1024 * 738 / 10);
}

}
