// New pictures are decoded beside the loop: what the game does while a decode is under way, and
// what an unchanged file costs.
#include "forms/image.h"
#include "support/game_session.h"
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using fixtures::Bytes;
using Unit15::Game;

Bytes Picture(int width, int height) { return fixtures::EncodeJpeg({ .width = width, .height = height }); }

// A file changed a moment ago is read again at every tick until its times are old enough to
// trust; the tests that count reads wait that long.
void LetFilesSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

class PictureDecode : public ::testing::Test {
protected:
    PictureDecode()
    {
        fixtures::WriteFile("1.jpg", Picture(40, 30));
        fixtures::WriteFile("2.jpg", Picture(60, 45));
        fixtures::WriteFile("3.jpg", Picture(80, 60));
        game.AnswerErrorBoxes();
        game.Show();
        game.ParkFlakes();
    }
    forms::TPicture& Player() { return game.form->Image2->Picture(); }

    TempCurrentDir dir;
    GameSession game;
};

TEST_F(PictureDecode, AnUnchangedFileIsReadOnceAndAChangedOneAtTheNextTick)
{
    LetFilesSettle();
    Game.RecentHits = 0;
    ASSERT_TRUE(game.RunFor(2000)); // eight picture ticks, all of them loading 1.jpg
    EXPECT_EQ(Player().Width(), 40);
    EXPECT_EQ(Player().Counts().fileReads, 1);
    EXPECT_EQ(Player().Counts().decodes, 1);

    fixtures::WriteFile("1.jpg", Picture(33, 20));
    ASSERT_TRUE(game.RunFor(250));
    EXPECT_EQ(Player().Width(), 33);
    EXPECT_EQ(Player().Counts().decodes, 2);

    // Back to the first picture's bytes: read, since the file changed, but not decoded again.
    fixtures::WriteFile("1.jpg", Picture(40, 30));
    ASSERT_TRUE(game.RunFor(250));
    EXPECT_EQ(Player().Width(), 40);
    EXPECT_EQ(Player().Counts().decodes, 2);
    EXPECT_EQ(game.boxes, std::vector<std::string> {});
}

TEST_F(PictureDecode, AlternatingFilesAreNeitherOpenedReadNorDecodedAgain)
{
    LetFilesSettle();
    Game.RecentHits = 1; // 1.jpg, then 3.jpg over it, at every tick
    ASSERT_TRUE(game.RunFor(2000));
    EXPECT_EQ(Player().Width(), 80);
    EXPECT_EQ(Player().Counts().fileOpens, 2);
    EXPECT_EQ(Player().Counts().fileReads, 2);
    EXPECT_EQ(Player().Counts().decodes, 2);
}

TEST_F(PictureDecode, AFileThatFailsToDecodeIsReportedAgainAfterTheQuietSpell)
{
    // A sound header over pixels that need more memory than a picture may take.
    fixtures::WriteFile("1.jpg", fixtures::WithFrameSize(fixtures::EncodeJpeg({ .width = 64, .height = 64, .progressive = true }), 9000, 9000));
    LetFilesSettle();
    Game.RecentHits = 0;
    ASSERT_TRUE(game.RunFor(20'000));
    ASSERT_GE(game.boxes.size(), 2u);
    for (const std::string& text : game.boxes)
        EXPECT_EQ(text, game.boxes.front());
    // Loaded, read and decoded again at every tick, as a file that fails must be.
    EXPECT_GE(Player().Counts().decodes, 70);
}

TEST_F(PictureDecode, WhileADecodeIsHeldTheOldPictureStaysAndTheGameGoesOn)
{
    Game.RecentHits = 0;
    ASSERT_TRUE(game.RunFor(260));
    ASSERT_EQ(Player().Width(), 40);

    game.backend.HoldBackgroundResults(true);
    fixtures::WriteFile("1.jpg", Picture(33, 20));
    game.backend.KeyDown(desktop::Key::Tab); // the focus to the key box
    game.backend.KeyDown(desktop::Key::Left);
    ASSERT_TRUE(game.RunFor(1000));
    EXPECT_EQ(Player().Width(), 40); // the new picture is still on its way
    EXPECT_EQ(Game.PlayerLeft, 680);
    EXPECT_EQ(game.form->Image2->Left(), 680); // placed by the snowfall tick

    game.backend.HoldBackgroundResults(false);
    ASSERT_TRUE(game.RunFor(1));
    EXPECT_EQ(Player().Width(), 33);

    // Leaving does not wait for a decode either.
    game.backend.HoldBackgroundResults(true);
    fixtures::WriteFile("1.jpg", Picture(50, 20));
    ASSERT_TRUE(game.RunFor(260));
    game.backend.KeyDown(desktop::Key::Escape);
    EXPECT_FALSE(game.RunFor(1000));
    EXPECT_EQ(Player().Width(), 33);
}

TEST_F(PictureDecode, AFileReplacedDuringADecodeShowsItsNewContent)
{
    Game.RecentHits = 0;
    ASSERT_TRUE(game.RunFor(260));
    game.backend.HoldBackgroundResults(true);
    fixtures::WriteFile("1.jpg", Picture(33, 20));
    ASSERT_TRUE(game.RunFor(250));
    fixtures::WriteFile("1.jpg", Picture(50, 20));
    ASSERT_TRUE(game.RunFor(250));
    EXPECT_EQ(Player().Width(), 40);

    int shown = 0;
    Player().OnChange = [&, invalidate = Player().OnChange] {
        ++shown;
        invalidate();
    };
    game.backend.HoldBackgroundResults(false);
    ASSERT_TRUE(game.RunFor(1));
    EXPECT_EQ(Player().Width(), 50);
    EXPECT_EQ(shown, 1); // the content in between never showed
}

TEST_F(PictureDecode, ASidewaysPhotoStandsUprightInThePlayersBox)
{
    // 100 x 75 as stored, with the camera's note to turn it a quarter clockwise: 75 x 100 upright,
    // drawn 42 x 57 in the 75 x 57 box (57 * 75 / 100 = 42.75, cut to 42), centred.
    fixtures::WriteFile("1.jpg", fixtures::WithExifOrientation(fixtures::EncodeJpeg({ .width = 100, .height = 75, .quadrants = true }), 6));
    Game.RecentHits = 0;
    ASSERT_TRUE(game.RunFor(500));
    ASSERT_EQ(Player().Width(), 75);
    ASSERT_EQ(Player().Height(), 100);
    forms::TImage& image = *game.form->Image2;
    const gfx::Rect dest = image.DestRect(75, 100);
    EXPECT_EQ(dest, (gfx::Rect { 16, 0, 42, 57 }));

    // Turned clockwise, the stored bottom left (blue) is the top left, the stored top left (red)
    // the top right, and so on round.
    const gfx::Bitmap& screen = game.backend.Screen();
    const struct {
        int x, y;
        fixtures::Rgb8 colour;
    } samples[] = {
        { dest.x + 10, 14, fixtures::kQuadrantColours[2] },
        { dest.x + 31, 14, fixtures::kQuadrantColours[0] },
        { dest.x + 10, 42, fixtures::kQuadrantColours[3] },
        { dest.x + 31, 42, fixtures::kQuadrantColours[1] },
    };
    for (const auto& s : samples) {
        const gfx::Color got = screen.Pixel(image.Left() + s.x, image.Top() + s.y);
        EXPECT_NEAR(gfx::RedOf(got), s.colour.red, 40) << s.x << "," << s.y;
        EXPECT_NEAR(gfx::GreenOf(got), s.colour.green, 40) << s.x << "," << s.y;
        EXPECT_NEAR(gfx::BlueOf(got), s.colour.blue, 40) << s.x << "," << s.y;
    }
    EXPECT_EQ(game.boxes, std::vector<std::string> {});
}

}
