/*
 * Passes window events on to the control behind the window and decides nothing itself. Mouse
 * events go to the control's window-level handlers, while keys, text, focus and capture changes go
 * to the handlers that controls such as TButton override.
 */
#include "forms/control_window.h"

#include "forms/win_control.h"

namespace forms {

// Only a reference is kept, so the control must outlive every event delivered here.
ControlWindow::ControlWindow(desktop::Desktop& desktop, TWinControl& control)
    : desktop::Window(desktop)
    , m_control(control)
{
}

void ControlWindow::OnMouseDown(desktop::MouseButton button, gfx::Point p, unsigned mods, int clicks)
{
    m_control.WindowMouseDown(button, p, mods, clicks);
}

void ControlWindow::OnMouseUp(desktop::MouseButton button, gfx::Point p, unsigned mods)
{
    m_control.WindowMouseUp(button, p, mods);
}

void ControlWindow::OnMouseMove(gfx::Point p, unsigned mods)
{
    m_control.WindowMouseMove(p, mods);
}

void ControlWindow::OnKeyDown(const desktop::InputEvent& event)
{
    m_control.KeyDown(event);
}

void ControlWindow::OnKeyUp(const desktop::InputEvent& event)
{
    m_control.KeyUp(event);
}

void ControlWindow::OnText(const desktop::InputEvent& event)
{
    // Only the event's text is handed on; TCustomEdit, for one, takes it as UTF-8.
    m_control.TextInput(event.text);
}

void ControlWindow::OnFocusChanged(bool gained)
{
    m_control.FocusChanged(gained);
}

void ControlWindow::OnCaptureLost()
{
    m_control.CaptureLost();
}

void ControlWindow::OnPrepaint()
{
    m_control.PreparePaint();
}

void ControlWindow::OnPaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects)
{
    m_control.PaintWindow(canvas, rects);
}

}
