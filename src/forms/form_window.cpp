/*
 * Passes what the window system reports for a form's window on to the TForm it refers to, keeping
 * no state besides that reference; key-down, key-up and text events share one entry, which tells
 * them apart by their kind.
 */
#include "forms/form_window.h"

#include "forms/form.h"

namespace forms {

FormWindow::FormWindow(desktop::Desktop& desktop, TForm& form)
    : desktop::Window(desktop)
    , m_form(form)
{
}

void FormWindow::PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects)
{
    m_form.PaintRects(canvas, rects);
}

void FormWindow::OnMouseDown(desktop::MouseButton button, gfx::Point p, unsigned mods, int clicks)
{
    m_form.WindowMouseDown(button, p, mods, clicks);
}

void FormWindow::OnMouseUp(desktop::MouseButton button, gfx::Point p, unsigned mods)
{
    m_form.WindowMouseUp(button, p, mods);
}

void FormWindow::OnMouseMove(gfx::Point p, unsigned mods)
{
    m_form.WindowMouseMove(p, mods);
}

void FormWindow::OnKeyDown(const desktop::InputEvent& event)
{
    m_form.WindowKey(event);
}

void FormWindow::OnKeyUp(const desktop::InputEvent& event)
{
    m_form.WindowKey(event);
}

void FormWindow::OnText(const desktop::InputEvent& event)
{
    m_form.WindowKey(event);
}

// TForm::FocusControl sets the active control before it focuses the window, so the gain reaches
// the new control.
void FormWindow::OnFocusChanged(bool gained)
{
    m_form.FocusedControl().FocusChanged(gained);
}

void FormWindow::OnCaptureLost()
{
    m_form.WindowCaptureLost();
}

void FormWindow::OnCloseRequest()
{
    m_form.Close();
}

// Bounds() is already the new place here, and the form copies it.
void FormWindow::OnMovedByWindowSystem()
{
    m_form.WindowMoved(Bounds());
}

void FormWindow::OnPrepaint()
{
    m_form.PreparePaints();
}

}
