/*
 * Turns mouse and Space input into one pressed state and a click, and paints through a kept look.
 * A left press takes the focus and the capture, and later moves and the release are judged against
 * the button's area. The mouse and Space holds have separate flags: losing the capture ends the
 * first, losing the focus the second.
 */
#include "forms/button.h"

#include "desktop/desktop.h"
#include "forms/application.h"
#include "forms/form.h"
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
    // Pointer moves call this repeatedly while the mouse is held; only a real change repaints.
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
        if (TForm* form = ParentForm())
            form->SetMouseCapture(this);
    }
    TWinControl::MouseDownOnSelf(button, shift, x, y);
}

void TButton::PointerMove(gfx::Point p, unsigned)
{
    if (m_mouseHeld)
        SetPressed(ClientRect().Contains(p));
}

void TButton::PointerUp(desktop::MouseButton button, gfx::Point p, unsigned)
{
    if (button != desktop::MouseButton::Left || !m_mouseHeld)
        return;
    // The hold ends before the capture is given up, so a CaptureLost during that step finds
    // nothing held.
    m_mouseHeld = false;
    SetPressed(false);
    if (TForm* form = ParentForm(); form && form->MouseCapture() == this)
        form->SetMouseCapture(nullptr);
    // Clicking comes last, when the button's own state is settled. A release outside the button
    // cancels the click.
    if (ClientRect().Contains(p))
        Click();
}

void TButton::CaptureLost()
{
    m_mouseHeld = false;
    // Space may still hold the button down, so the look follows that flag.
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
    // Losing the focus clears the Space hold, so a later release of the key does not click.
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

TButton::LookState TButton::CurrentLook()
{
    return { Font().Face(ApplicationOf(this).Fonts()), Text(), m_pressed, Focused(), Enabled() };
}

bool TButton::LookUnchanged()
{
    // A font that cannot be had is reported by the paint this leads to.
    try {
        return m_look.Shows(CurrentLook(), Width(), Height());
    } catch (...) {
        return false;
    }
}

void TButton::PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects)
{
    const bool reference = GetDesktop().PaintingReference();
    // Every change of what the look shows invalidates the control: without one since the last
    // painting, that painting is copied without working out the look (a flake passing beneath).
    if (!reference && !LookMayHaveChanged() && m_look.CopyKept(canvas, rects, Width(), Height()))
        return;
    LookState state = CurrentLook();
    m_look.Draw(canvas, rects, Width(), Height(), state, reference, [&](gfx::Canvas& look) {
        PaintPushButton(look, ClientRect(), *state.face, gfx::Cp950ToUtf8(Text()), m_pressed, Focused(), Enabled());
    });
    // A reference painting does not count as the last painting of the look.
    if (!reference)
        LookPainted();
}

}
