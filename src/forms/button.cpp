#include "forms/button.h"

#include "desktop/desktop.h"
#include "desktop/window.h"
#include "forms/application.h"
#include "forms/push_button_look.h"
#include "gfx/codepage.h"
#include "gfx/font.h"

namespace forms {

TButton::TButton(TComponent* owner)
    : TWinControl(owner)
{
    SetColor(clBtnFace);
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TButton::SetPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    Invalidate();
}

void TButton::MouseDownOnSelf(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        SetFocus();
        m_mouseHeld = true;
        SetPressed(true);
        GetDesktop().SetCapture(&Handle());
    }
    TWinControl::MouseDownOnSelf(button, shift, x, y);
}

void TButton::WindowMouseMove(gfx::Point p, unsigned)
{
    if (m_mouseHeld)
        SetPressed(ClientRect().Contains(p));
}

void TButton::WindowMouseUp(desktop::MouseButton button, gfx::Point p, unsigned)
{
    if (button != desktop::MouseButton::Left || !m_mouseHeld)
        return;
    m_mouseHeld = false;
    SetPressed(false);
    if (GetDesktop().Capture() == &Handle())
        GetDesktop().ReleaseCapture();
    if (ClientRect().Contains(p))
        Click();
}

void TButton::CaptureLost()
{
    m_mouseHeld = false;
    SetPressed(m_spaceHeld);
}

void TButton::HandleKeyDown(std::uint16_t key, TShiftState)
{
    if (key == desktop::Key::Space) {
        m_spaceHeld = true;
        SetPressed(true);
    }
}

void TButton::KeyUp(const desktop::InputEvent& event)
{
    if (event.key != desktop::Key::Space || !m_spaceHeld)
        return;
    m_spaceHeld = false;
    SetPressed(false);
    Click();
}

void TButton::FocusChanged(bool gained)
{
    if (!gained) {
        m_spaceHeld = false;
        SetPressed(m_mouseHeld);
    }
    TWinControl::FocusChanged(gained);
}

void TButton::PaintWindow(gfx::Canvas& canvas)
{
    std::shared_ptr<const gfx::Font> face = Font().Face(ApplicationOf(this).Fonts());
    LookState state { face, Text(), m_pressed, Focused(), Enabled() };
    m_look.Draw(canvas, Width(), Height(), state, GetDesktop().PaintingReference(), [&](gfx::Canvas& look) {
        PaintPushButton(look, ClientRect(), *face, gfx::Cp950ToUtf8(Text()), m_pressed, Focused(), Enabled());
    });
}

}
