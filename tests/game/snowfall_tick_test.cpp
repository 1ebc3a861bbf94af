// The show handler and the snowfall tick on the real game window, with scripted random numbers.
#include "forms/exception.h"
#include "support/game_session.h"

#include <gtest/gtest.h>

namespace {

using Unit15::Game;

// The texts as the user's code page spells them.
const std::string kKeyBoxHitText =
    " \xB3Q\xC0\xBB\xA4\xA4\xA4"
    "F!! ....";
std::string HitMessage(int count)
{
    return " \xB3Q\xC0\xBB\xA4\xA4\xA4"
           "F!! ("
        + std::to_string(count) + ") \xA6\xB8";
}

class SnowfallTick : public ::testing::Test {
protected:
    SnowfallTick() { game.form->Timer2->SetEnabled(false); }

    // Shows the window with every flake parked out of harm's way, and forgets the show's draws.
    void ShowParked()
    {
        game.Show();
        game.ParkFlakes();
        game.asked.clear();
    }
    void Place(int index, int left, int top) { Game.Flakes[index]->SetBounds(left, top, 10, 10); }
    void Tick() { ASSERT_TRUE(game.RunFor(125)); }

    GameSession game;
};

TEST_F(SnowfallTick, ShowPlacesEachFlakeTopThenLeftOverTheWholeWorkArea)
{
    for (int i = 0; i < Unit15::FlakeCount; ++i) {
        game.script.push_back(i);
        game.script.push_back(1000 + i);
    }
    game.Show();

    std::vector<int> expected;
    for (int i = 0; i < Unit15::FlakeCount; ++i) {
        expected.push_back(738);
        expected.push_back(1024);
    }
    EXPECT_EQ(game.asked, expected);
    for (int i = 0; i < Unit15::FlakeCount; ++i) {
        EXPECT_EQ(Game.Flakes[i]->BoundsRect(), (gfx::Rect { 1000 + i, i, 10, 10 }));
        EXPECT_EQ(Game.Flakes[i]->Shape(), forms::TShapeType::stCircle);
    }
    EXPECT_EQ(game.form->BoundsRect(), (gfx::Rect { 0, 0, 1024, 738 }));
}

TEST_F(SnowfallTick, TheFirstTickComesAfterTheShowEvenWhenCreationTookLonger)
{
    game.backend.Advance(300); // creating the window took longer than a tick
    EXPECT_EQ(Game.PictureFrame, 1);
    game.Show();
    EXPECT_EQ(Game.PictureFrame, 1);
    ASSERT_NE(Game.Flakes[49], nullptr);
    game.RunFor(0);
    EXPECT_EQ(Game.PictureFrame, 2); // the missed ticks merged into one
}

TEST_F(SnowfallTick, EachFlakeDrawsFallThenRightThenLeftJitter)
{
    ShowParked();
    game.script = { 3, 7, 2 };
    Tick();
    EXPECT_EQ(game.asked, std::vector<int>(3 * Unit15::FlakeCount, 10));
    EXPECT_EQ(Game.Flakes[0]->BoundsRect(), (gfx::Rect { 10, 303, 10, 10 }));
    EXPECT_EQ(Game.PictureFrame, 2);
}

TEST_F(SnowfallTick, AFlakeWrapsOnlyWhenItsBottomPassesTheWindowsBottom)
{
    ShowParked();
    Place(0, 40, 728); // bottom edge exactly on the window's bottom edge: stays
    Place(1, 50, 729); // one pixel further: back to the top at once
    game.script = { 0, 0, 0, 0, 0, 0, 555 };
    Tick();
    EXPECT_EQ(Game.Flakes[0]->BoundsRect(), (gfx::Rect { 40, 728, 10, 10 }));
    EXPECT_EQ(Game.Flakes[1]->BoundsRect(), (gfx::Rect { 555, 0, 10, 10 }));
    EXPECT_EQ(game.asked[6], 800); // the new Left is drawn from 800, not from the width
    EXPECT_EQ(Game.RecentHits, 0);
}

TEST_F(SnowfallTick, HitsCountOnlyStrictlyInsideTheHitBox)
{
    // The player stays at 700, 450: the hit box is 700 < Left < 775, 450 < Top < 600.
    struct Case {
        int left, top;
        bool hit;
    };
    const Case cases[] = {
        { 710, 450, false }, { 710, 451, true }, { 710, 599, true }, { 710, 600, false },
        { 700, 500, false }, { 701, 500, true }, { 774, 500, true }, { 775, 500, false },
        { 695, 445, false }, // the body overlaps the picture, the corner does not
    };
    ShowParked();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        Place(static_cast<int>(i), cases[i].left, cases[i].top);
    Tick();
    int hits = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Game.Flakes[i]->Top() == 0, cases[i].hit) << cases[i].left << ", " << cases[i].top;
        hits += cases[i].hit;
    }
    EXPECT_EQ(Game.HitCount, hits);
    EXPECT_EQ(Game.RecentHits, 1 + hits);
    EXPECT_EQ(game.form->MaskEdit1->Text(), HitMessage(hits));
    // Later flake steps emptied the key box again.
    EXPECT_EQ(game.form->Edit1->Text(), "");
}

TEST_F(SnowfallTick, TheLastFlakesHitLeavesTheKeyBoxTextUntilTheNextTick)
{
    ShowParked();
    EXPECT_EQ(game.form->MaskEdit1->Text(), "MaskEdit1");
    EXPECT_EQ(game.form->Edit1->Text(), "Edit1");
    Place(49, 720, 500);
    Tick();
    EXPECT_EQ(game.form->Edit1->Text(), kKeyBoxHitText);
    EXPECT_EQ(game.form->MaskEdit1->Text(), HitMessage(1));
    Tick();
    EXPECT_EQ(game.form->Edit1->Text(), "");
}

TEST_F(SnowfallTick, AWrapLaterInTheTickResetsRecentHitsAfterAHit)
{
    ShowParked();
    Place(0, 720, 500); // hit
    Place(1, 50, 735);  // wraps afterwards
    Tick();
    EXPECT_EQ(Game.HitCount, 1);
    EXPECT_EQ(Game.RecentHits, 0);
}

TEST_F(SnowfallTick, ThePlayerPositionIsClampedAndAppliedAtTheTick)
{
    ShowParked();
    EXPECT_EQ(game.form->Image2->BoundsRect(), (gfx::Rect { 280, 248, 75, 57 }));
    Game.PlayerLeft = -50;
    Game.PlayerTop = 1000;
    Tick();
    EXPECT_EQ(Game.PlayerLeft, 0);
    EXPECT_EQ(Game.PlayerTop, 530);
    EXPECT_EQ(game.form->Image2->BoundsRect(), (gfx::Rect { 0, 530, 75, 57 }));
    Game.PlayerLeft = 900;
    Game.PlayerTop = 12;
    Tick();
    EXPECT_EQ(game.form->Image2->BoundsRect(), (gfx::Rect { 730, 30, 75, 57 }));
}

TEST_F(SnowfallTick, ATickBeforeTheShowTouchesNoFlake)
{
    game.backend.Advance(125);
    game.desktop.RunUntilTime(125);
    EXPECT_EQ(Game.PictureFrame, 2);
    EXPECT_TRUE(game.asked.empty());
}

TEST_F(SnowfallTick, TheWindowRefitsToAChangedWorkAreaAtTheNextTick)
{
    ShowParked();
    game.backend.SetWorkArea({ 60, 0, 964, 768 });
    Tick();
    EXPECT_EQ(game.form->BoundsRect(), (gfx::Rect { 60, 0, 964, 768 }));
    EXPECT_EQ(game.form->Image1->BoundsRect(), (gfx::Rect { 0, 0, 964, 768 }));
    EXPECT_EQ(game.backend.WindowRect(), (gfx::Rect { 60, 0, 964, 768 }));
}

TEST(ShowFailure, TheBoxShowsThenTheWindowComesUpFittedWithTheFlakesMadeBefore)
{
    GameSession game({ 60, 0, 964, 768 });
    game.form->Timer2->SetEnabled(false);
    // Two draws per flake: the ninth flake's first draw fails.
    int draws = 0;
    bool showing = true;
    game.app->Random().SetScript([&](int) {
        if (showing && ++draws > 16)
            throw forms::Exception("No random numbers");
        return 3;
    });
    bool boxOnScreen = false;
    game.desktop.SetTimer(5, [&] { boxOnScreen = boxOnScreen || (game.app->OpenErrorBox() && game.backend.Shown()); });
    game.AnswerErrorBoxes();
    game.Show();
    showing = false;

    EXPECT_EQ(game.boxes, std::vector<std::string> { "No random numbers." });
    EXPECT_TRUE(boxOnScreen);
    EXPECT_TRUE(game.backend.Shown());
    EXPECT_EQ(game.backend.WindowRect(), (gfx::Rect { 60, 0, 964, 768 }));
    EXPECT_EQ(game.form->BoundsRect(), (gfx::Rect { 60, 0, 964, 768 }));
    int flakes = 0;
    for (forms::TShape* flake : Game.Flakes)
        flakes += flake != nullptr;
    EXPECT_EQ(flakes, 9);
    EXPECT_TRUE(game.form->Button1->Focused());
    ASSERT_TRUE(game.RunFor(300)); // the game goes on with the flakes it has
    EXPECT_GT(Game.Flakes[0]->Top(), 3);
    EXPECT_EQ(game.boxes.size(), 1u);
}

}
