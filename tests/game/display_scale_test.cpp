// The game on a display whose desktop is set to 1.25 to 3 times the size: laid out and played in
// its own pixels, drawn at the display's resolution.
#include "support/game_session.h"
#include "support/gfx_printers.h"
#include "support/jpeg_fixtures.h"

#include "forms/jpeg_image.h"
#include "forms/system_colors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using desktop::MouseButton;
using Unit15::Game;

// The device work area for a scale: the tests' 1024 x 738 at that scale, and what is left of a
// 1025th column and 739th row, which no logical pixel covers (scale - 1 device pixels each way at
// a whole scale).
gfx::Rect DeviceArea(gfx::Scale scale)
{
    return { 0, 0, scale.ToDevice(1025) - 1, scale.ToDevice(739) - 1 };
}

// The centre of the device pixels of logical point `p`.
gfx::Point Device(gfx::Point p, gfx::Scale scale)
{
    return { (scale.ToDevice(p.x) + scale.ToDevice(p.x + 1)) / 2, (scale.ToDevice(p.y) + scale.ToDevice(p.y + 1)) / 2 };
}

class ScaledGame : public ::testing::TestWithParam<gfx::Scale> {
protected:
    gfx::Scale Scale() const { return GetParam(); }

    // A game shown at the parameter's scale, its flakes parked, after the first tick (which puts
    // the player at 700, 450).
    std::unique_ptr<GameSession> Start()
    {
        auto game = std::make_unique<GameSession>(DeviceArea(Scale()));
        game->backend.SetDisplayScale(Scale());
        game->form->Timer2->SetEnabled(false);
        game->Show();
        game->ParkFlakes();
        EXPECT_TRUE(game->RunFor(130));
        return game;
    }
};

TEST_P(ScaledGame, TheWindowCoversTheWorkAreaAndTheGameSeesItDividedByTheScale)
{
    auto game = Start();
    EXPECT_EQ(game->form->BoundsRect(), (gfx::Rect { 0, 0, 1024, 738 }));
    EXPECT_EQ(game->backend.WindowRect(), DeviceArea(Scale()));
    const gfx::Bitmap& screen = game->backend.Screen();
    ASSERT_EQ(screen.Width(), DeviceArea(Scale()).w);
    // The last column and row, beyond the logical frame where there are such, show the desktop
    // colour.
    const gfx::Color desktopColour = forms::ColorToRgb(forms::clBackground);
    const gfx::Point frameEnd { Scale().ToDevice(1024), Scale().ToDevice(738) };
    EXPECT_EQ(screen.Pixel(screen.Width() - 1, 300), screen.Width() > frameEnd.x ? desktopColour : screen.Pixel(frameEnd.x - 1, 300));
    EXPECT_EQ(screen.Pixel(300, screen.Height() - 1), screen.Height() > frameEnd.y ? desktopColour : screen.Pixel(300, frameEnd.y - 1));
    // The player picture lies at scale times its place.
    EXPECT_EQ(game->form->Image2->BoundsRect(), (gfx::Rect { 700, 450, 75, 57 }));
}

TEST_P(ScaledGame, PressesLandWhereTheyLandAtScaleOne)
{
    enum class Outcome {
        Ends,
        Drag,
        FocusKeyBox
    };
    struct Case {
        const char* where;
        gfx::Point logical;
        Outcome outcome;
    };
    const Case cases[] = {
        { "background", { 300, 600 }, Outcome::Ends },
        { "player picture", { 710, 460 }, Outcome::Drag },
        { "player picture's last column", { 774, 460 }, Outcome::Drag },
        { "key box sliver", { 12, 2 }, Outcome::FocusKeyBox },
        { "key box sliver's last row", { 16, 4 }, Outcome::FocusKeyBox },
    };
    for (const Case& c : cases) {
        auto game = Start();
        game->backend.Press(Device(c.logical, Scale()));
        const bool running = game->RunFor(10);
        EXPECT_EQ(!running, c.outcome == Outcome::Ends) << c.where;
        if (!running)
            continue;
        EXPECT_EQ(game->form->DragControl() == game->form->Image2, c.outcome == Outcome::Drag) << c.where;
        EXPECT_EQ(game->backend.Cursor() == desktop::CursorShape::NoDrop, c.outcome == Outcome::Drag) << c.where;
        EXPECT_EQ(game->form->Edit1->Focused(), c.outcome == Outcome::FocusKeyBox) << c.where;
    }
}

TEST_P(ScaledGame, TheExitButtonIsClickedAtItsScaledPlace)
{
    auto game = Start();
    // The button's last device column and row.
    const gfx::Point corner { Scale().ToDevice(313) - 1, Scale().ToDevice(32) - 1 };
    game->backend.Press(corner);
    ASSERT_TRUE(game->RunFor(10));
    EXPECT_TRUE(game->form->Button1->Pressed());
    game->backend.Release(corner);
    EXPECT_FALSE(game->RunFor(10));
}

TEST_P(ScaledGame, ADragFollowsThePointerInTheGamesPixels)
{
    auto game = Start();
    game->backend.Press(Device({ 710, 460 }, Scale()));
    game->backend.MoveMouse(Device({ 100, 100 }, Scale()));
    ASSERT_TRUE(game->RunFor(10));
    EXPECT_EQ(game->form->DragControl(), game->form->Image2);
    EXPECT_TRUE(game->backend.MouseCaptured());
    // Released over the player picture itself, at its scaled place: the drag ends there.
    game->backend.MoveMouse(Device({ 720, 470 }, Scale()));
    game->backend.Release(Device({ 720, 470 }, Scale()));
    ASSERT_TRUE(game->RunFor(10));
    EXPECT_EQ(game->form->DragControl(), nullptr);
    EXPECT_EQ(game->backend.Cursor(), desktop::CursorShape::Arrow);
    EXPECT_FALSE(game->backend.MouseCaptured());
}

TEST_P(ScaledGame, AFlakesMoveRepaintsTheDevicePixelsOfItsOldAndNewPlaces)
{
    auto game = Start();
    ASSERT_TRUE(game->RunFor(300));
    game->form->Timer1->SetEnabled(false);
    ASSERT_TRUE(game->RunFor(10));
    const std::int64_t before = game->backend.PresentedPixels();
    Game.Flakes[3]->SetBounds(400, 300, 10, 10);
    ASSERT_TRUE(game->RunFor(1));
    Game.Flakes[3]->SetTop(310);
    ASSERT_TRUE(game->RunFor(1));
    const std::int64_t afterFirst = game->backend.PresentedPixels();
    Game.Flakes[3]->SetTop(320);
    ASSERT_TRUE(game->RunFor(1));
    // A move of 10 pixels down repaints the 10 x 20 logical pixels of its old and new places.
    EXPECT_EQ(game->backend.PresentedPixels() - afterFirst, Scale().ToDevice(gfx::Rect { 400, 310, 10, 20 }).Area());
    EXPECT_GT(afterFirst, before);
}

TEST(ScaleChange, TheGameFitsItselfToANewScaleAtTheNextTick)
{
    GameSession game(DeviceArea(2));
    game.form->Timer2->SetEnabled(false);
    game.Show();
    game.ParkFlakes();
    ASSERT_TRUE(game.RunFor(130));
    EXPECT_EQ(game.form->BoundsRect(), (gfx::Rect { 0, 0, 2049, 1477 }));
    const int presentedBefore = game.backend.PresentCount();

    game.script.assign(1000, 3); // the flakes move: each move lays the window out
    game.backend.SetDisplayScale(2);
    ASSERT_TRUE(game.RunFor(125)); // one snowfall tick
    EXPECT_EQ(game.form->BoundsRect(), (gfx::Rect { 0, 0, 1024, 738 }));
    EXPECT_EQ(game.backend.WindowRect(), DeviceArea(2));
    EXPECT_GT(game.backend.PresentCount(), presentedBefore);
    // Repainted whole at the new scale: the exit button's bevel is two screen pixels a line.
    const gfx::Bitmap& screen = game.backend.Screen();
    EXPECT_EQ(screen.Pixel(448, 20), screen.Pixel(449, 20));
    EXPECT_NE(screen.Pixel(448, 20), screen.Pixel(450, 20));
    game.backend.Press(Device({ 300, 600 }, 2));
    EXPECT_FALSE(game.RunFor(10)); // the background, at its new place
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledGame,
    ::testing::Values(gfx::Scale(1), gfx::Scale(2), gfx::Scale(3), gfx::Scale::Ratio(5, 4), gfx::Scale::Ratio(3, 2), gfx::Scale::Ratio(7, 4)),
    [](const ::testing::TestParamInfo<gfx::Scale>& info) { return "x" + ScaleName(info.param); });

// The frame of a game whose pictures are one plain colour, so that filtering them changes no
// pixel, at the given scale.
gfx::Bitmap PlainFrame(int scale)
{
    GameSession game({ 0, 0, 1024 * scale, 738 * scale });
    game.backend.SetDisplayScale(scale);
    game.form->Timer2->SetEnabled(false);
    fixtures::JpegSpec plain;
    plain.width = 1024;
    plain.height = 768;
    plain.red = 90;
    plain.green = 120;
    plain.blue = 160;
    game.form->Image1->Picture().SetGraphic(std::make_unique<forms::TJPEGImage>(fixtures::EncodeJpeg(plain)));
    plain.width = 100;
    plain.height = 75;
    plain.red = 220;
    game.form->Image2->Picture().SetGraphic(std::make_unique<forms::TJPEGImage>(fixtures::EncodeJpeg(plain)));
    game.Show();
    game.ParkFlakes();
    Game.Flakes[0]->SetBounds(400, 300, 10, 10);
    EXPECT_TRUE(game.RunFor(130));
    return game.backend.Screen();
}

TEST(ScaledGameFrame, AtScaleTwoEverythingButTextAndDiscsIsTheScaleOneFrameEnlarged)
{
    const gfx::Bitmap small = PlainFrame(1);
    const gfx::Bitmap big = PlainFrame(2);
    ASSERT_EQ(big.Width(), 2 * small.Width());
    ASSERT_EQ(big.Height(), 2 * small.Height());
    // The text lies inside the key box's and the hit message's frames and inside the exit
    // button's focus rectangle; the flakes are worked out at device resolution.
    const gfx::Rect notCompared[] = {
        { 12 + 2, -3 + 2, 213 - 4, 32 - 4 }, // hit message
        { 8 + 2, -16 + 2, 9 - 4, 21 - 4 },   // key box
        { 224 + 5, 5, 89 - 10, 32 - 10 },    // exit button's caption
        { 400, 300, 10, 10 },                // a flake
        { 5, 300, 10, 10 },                  // the parked flakes
    };
    int compared = 0;
    int differing = 0;
    std::string first;
    for (int y = 0; y < big.Height(); ++y) {
        for (int x = 0; x < big.Width(); ++x) {
            const gfx::Point logical { x / 2, y / 2 };
            bool skip = false;
            for (const gfx::Rect& r : notCompared)
                skip = skip || r.Contains(logical);
            if (skip)
                continue;
            ++compared;
            if (big.Pixel(x, y) != small.Pixel(logical.x, logical.y)) {
                if (first.empty())
                    first = std::to_string(x) + "," + std::to_string(y);
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << first;
    EXPECT_GT(compared, big.Width() * big.Height() * 9 / 10);

    // The flake: the same disc, its rim smoother.
    int rimDifferences = 0;
    for (int y = 600; y < 620; ++y)
        for (int x = 800; x < 820; ++x)
            rimDifferences += big.Pixel(x, y) != small.Pixel(x / 2, y / 2);
    EXPECT_EQ(big.Pixel(810, 610), small.Pixel(405, 305));
    EXPECT_LT(rimDifferences, 40);
    // The caption is drawn at the scaled size, not enlarged: it differs from the enlarged one.
    int captionDifferences = 0;
    for (int y = 10; y < 54; ++y)
        for (int x = 458; x < 616; ++x)
            captionDifferences += big.Pixel(x, y) != small.Pixel(x / 2, y / 2);
    EXPECT_GT(captionDifferences, 0);
}

}
