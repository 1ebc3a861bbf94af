// The game window's layout: its settings and controls, in creation order, and the pictures it
// carries.
#include "game/embedded_pictures.h"
#include "game/unit15.h"

#include "forms/ansi_text.h"
#include "forms/jpeg_image.h"

namespace Unit15 {

namespace {

TFont WindowFont()
{
    TFont font;
    font.Name = "MS Sans Serif";
    font.Height = -10;
    font.Color = clWindowText;
    return font;
}

// Copies the built-in bytes into a vector for the new image and hands it over as a unique_ptr, so
// the picture that receives it becomes its owner.
std::unique_ptr<TJPEGImage> EmbeddedJpeg(std::span<const std::uint8_t> bytes)
{
    return std::make_unique<TJPEGImage>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}

// The handlers are bound to this, so the form has to stay at its address for as long as a control
// or timer can still call them.
TForm8::TForm8(TComponent* Owner)
    : TForm(Owner)
{
    using namespace std::placeholders;
    SetName("Form8");
    SetBorderStyle(TBorderStyle::bsNone);
    SetWindowState(TWindowState::wsMaximized);
    SetAlign(TAlign::alClient);
    SetBounds(101, 173, 651, 441);
    SetColor(clBackground);
    SetFont(WindowFont());
    SetText("Form8");
    OnShow = std::bind(&TForm8::FormShow, this, _1);

    Image1 = Create<TImage>();
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(0, 0, 651, 441);
    Image1->SetAlign(TAlign::alClient);
    Image1->SetAutoSize(true);
    Image1->SetTransparent(true);
    Image1->Picture().SetGraphic(EmbeddedJpeg(embedded::background_jpg()));
    // Image1MouseDown ignores the button and the position, so a press anywhere on the background
    // ends in Close.
    Image1->OnMouseDown = std::bind(&TForm8::Image1MouseDown, this, _1, _2, _3, _4, _5);

    Image2 = Create<TImage>();
    Image2->SetName("Image2");
    Image2->SetParent(this);
    // A starting place only: once flakes exist, Timer1Timer moves the picture to Game.PlayerLeft
    // and Game.PlayerTop, which start at 700 and 450. The width matches the 75 added there for the
    // hit test, so change both together.
    Image2->SetBounds(280, 248, 75, 57);
    Image2->SetCenter(true);
    Image2->SetProportional(true);
    Image2->SetStretch(true);
    Image2->SetDragMode(TDragMode::dmAutomatic);
    // Shown until Timer2Timer first loads a numbered file over it.
    Image2->Picture().SetGraphic(EmbeddedJpeg(embedded::player_jpg()));

    MaskEdit1 = Create<TMaskEdit>();
    MaskEdit1->SetName("MaskEdit1");
    MaskEdit1->SetParent(this);
    MaskEdit1->SetBounds(12, -3, 213, 32);
    MaskEdit1->SetColor(clGradientActiveCaption);
    TFont messageFont = WindowFont();
    messageFont.Height = -19;
    messageFont.Bold = true;
    MaskEdit1->SetFont(messageFont);
    MaskEdit1->SetEnabled(false);
    MaskEdit1->SetTabOrder(0);
    MaskEdit1->SetText("MaskEdit1");

    Button1 = Create<TButton>();
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetBounds(224, 0, 89, 32);
    Button1->SetFont(WindowFont());
    Button1->SetText(UnicodeToAnsi("離開"));
    Button1->SetTabOrder(1);
    Button1->OnClick = std::bind(&TForm8::Button1Click, this, _1);

    Edit1 = Create<TEdit>();
    Edit1->SetName("Edit1");
    Edit1->SetParent(this);
    // Of the 21 rows only the lowest 5 lie inside the form (-16 + 21 = 5). The key handler
    // assigned below is what steers the player.
    Edit1->SetBounds(8, -16, 9, 21);
    Edit1->SetColor(clSkyBlue);
    Edit1->SetFont(WindowFont());
    Edit1->SetTabOrder(2);
    Edit1->SetText("Edit1");
    Edit1->OnKeyDown = std::bind(&TForm8::Edit1KeyDown, this, _1, _2, _3);

    // Each timer starts counting when its handler is assigned.
    Timer1 = Create<TTimer>();
    Timer1->SetName("Timer1");
    // The interval is set before the handler, so counting begins with 125 ms.
    Timer1->SetInterval(125);
    Timer1->SetOnTimer(std::bind(&TForm8::Timer1Timer, this, _1));

    Timer2 = Create<TTimer>();
    Timer2->SetName("Timer2");
    Timer2->SetInterval(250);
    Timer2->SetOnTimer(std::bind(&TForm8::Timer2Timer, this, _1));
}

}
