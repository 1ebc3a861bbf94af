/*
 * Runs the falling-flake game on two timers that share the Game state. Showing the window creates
 * the flakes; the faster timer then moves them, limits the player's position, tests for hits and
 * counts them. Key presses change only the stored position. The slower timer turns the frame and
 * recent-hit counters into the player's picture.
 */
#include "game/unit15.h"

#include "forms/application.h"
#include "game/texts.h"

#include <string>

namespace Unit15 {

GameState Game;
TForm8* Form8 = nullptr;

namespace {

// R(n): the next number from the program's one random generator, 0 to n - 1.
int R(TForm8& form, int n)
{
    return form.Application().Random().Next(n);
}

}

void TForm8::FormShow(TObject*)
{
    // Seeds the generator first, because the starting places below are already drawn from it.
    Application().Random().Randomize();
    for (int i = 0; i < FlakeCount; ++i) {
        TShape* flake = Create<TShape>();
        Game.Flakes[i] = flake;
        flake->SetParent(this);
        flake->SetWidth(10);
        flake->SetHeight(10);
        flake->SetTop(R(*this, Height()));
        flake->SetLeft(R(*this, Width()));
        flake->SetShape(TShapeType::stCircle);
        flake->SetPenColor(clWhite);
        flake->SetBrushColor(clWhite);
        flake->SetVisible(true);
    }
}

void TForm8::Timer1Timer(TObject*)
{
    ++Game.PictureFrame;
    for (TShape* flake : Game.Flakes) {
        // Before the window was first shown there are no flakes to move.
        if (!flake)
            continue;
        flake->SetTop(flake->Top() + R(*this, 10));
        // The difference of two draws from 0 to 9 gives a sideways drift of -9 to 9 centred on
        // zero: 7 and 2 move the flake 5 to the right.
        int rightward = R(*this, 10);
        int leftward = R(*this, 10);
        flake->SetLeft(flake->Left() + rightward - leftward);
        Edit1->SetText("");

        if (flake->Top() + flake->Height() > Height()) {
            flake->SetTop(0);
            flake->SetLeft(R(*this, 800));
            Game.RecentHits = 0;
        }

        // Edit1KeyDown stores positions unchecked, so they are limited here before use: 720 plus a
        // step of 20 gives 740, which becomes 730.
        if (Game.PlayerLeft < 0)
            Game.PlayerLeft = 0;
        if (Game.PlayerLeft > 730)
            Game.PlayerLeft = 730;
        if (Game.PlayerTop < 30)
            Game.PlayerTop = 30;
        if (Game.PlayerTop > 530)
            Game.PlayerTop = 530;
        std::int32_t HitRight = Game.PlayerLeft + 75;
        Image2->SetLeft(Game.PlayerLeft);
        Image2->SetTop(Game.PlayerTop);
        std::int32_t HitBottom = Game.PlayerTop + 150;

        // Only the flake's top-left corner counts, and the borders are excluded: a player at (700,
        // 450) is hit for Left 701 to 774 and Top 451 to 599.
        bool hit = Game.PlayerTop < flake->Top() && flake->Top() < HitBottom && Game.PlayerLeft < flake->Left() && flake->Left() < HitRight;
        if (hit) {
            Edit1->SetText(KeyBoxHitText);
            ++Game.HitCount;
            ++Game.RecentHits;
            MaskEdit1->SetText(HitMessageStart + std::to_string(Game.HitCount) + HitMessageEnd);
            // Back at 0 the flake is above the player, whose top is at least 30, so one contact is
            // not counted again on the next tick.
            flake->SetTop(0);
            flake->SetLeft(R(*this, 800));
        }
    }
}

void TForm8::Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    Close();
}

void TForm8::Timer2Timer(TObject*)
{
    if (Game.PictureFrame > 2)
        Game.PictureFrame = 1;
    Image2->Picture().LoadFromFile(std::to_string(Game.PictureFrame) + ".jpg");
    if (Game.RecentHits > 2)
        Game.RecentHits = 1;
    // Loaded after the frame picture, so it replaces that one.
    if (Game.RecentHits == 1)
        Image2->Picture().LoadFromFile("3.jpg");
}

void TForm8::Button1Click(TObject*)
{
    Close();
}

void TForm8::Edit1KeyDown(TObject*, std::uint16_t& Key, TShiftState)
{
    if (Key == 27)
        Close();
    if (Key == 37)
        Game.PlayerLeft -= 20;
    if (Key == 39)
        Game.PlayerLeft += 20;
    if (Key == 38)
        Game.PlayerTop -= 20;
    if (Key == 40)
        Game.PlayerTop += 20;
}

}
