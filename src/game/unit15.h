#pragma once

#include "forms/button.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/shape.h"
#include "forms/timer.h"

#include <array>
#include <cstdint>

namespace Unit15 {

using namespace forms;

inline constexpr int FlakeCount = 50;

// The game's state, alive for the whole run.
struct GameState {
    std::int32_t PlayerLeft { 700 };           // left edge of the player picture
    std::int32_t PlayerTop { 450 };            // top edge of the player picture
    std::int32_t HitCount { 0 };               // hits since the start
    std::int32_t RecentHits { 1 };             // hits since a flake last left through the bottom edge
    std::int32_t PictureFrame { 1 };           // number of the frame picture file to load
    std::array<TShape*, FlakeCount> Flakes {}; // filled once by FormShow, in creation order
};

extern GameState Game;

// The game window: a borderless window over the desktop work area with the winter background,
// the player picture, the hit message box, the exit button and the key box.
class TForm8 : public TForm {
public:
    explicit TForm8(TComponent* Owner);

    TTimer* Timer1;
    TImage* Image1;
    TImage* Image2;
    TMaskEdit* MaskEdit1;
    TTimer* Timer2;
    TButton* Button1;
    TEdit* Edit1;

    void FormShow(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Timer2Timer(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Edit1KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
};

extern TForm8* Form8;

}
