#include "forms/button.h"

#include "desktop/desktop.h"
#include "desktop/window.h"
#include "forms/bevel.h"
#include "forms/system_colors.h"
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
    gfx::Rect r = ClientRect();
    canvas.FillRect(r, ColorToRgb(clBtnFace));
    if (m_pressed)
        PaintSunkenButtonFrame(canvas, r);
    else
        PaintRaisedFrame(canvas, r);
    auto face = Font().Face();
    std::string caption = gfx::Cp950ToUtf8(Text());
    int offset = m_pressed ? 1 : 0;
    gfx::Point at { (r.w - face->TextWidth(caption)) / 2 + offset, (r.h - face->LineHeight()) / 2 + offset };
    canvas.Text(*face, at, caption, Enabled() ? ColorToRgb(clBtnText) : ColorToRgb(clGrayText));
    if (Focused())
        canvas.DottedFrame({ 4, 4, r.w - 8, r.h - 8 }, ColorToRgb(clWindowText));
}

}
