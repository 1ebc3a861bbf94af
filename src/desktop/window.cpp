/*
 * Turns changes to a window's place, visibility and content into invalid areas that the Desktop
 * paints later. The window registers itself with the Desktop on construction and is forgotten on
 * destruction, so the Desktop must outlive it.
 */
#include "desktop/window.h"

#include "desktop/desktop.h"
#include "desktop/first_failure.h"

namespace desktop {

Window::Window(Desktop& desktop)
    : m_desktop(desktop)
{
    m_desktop.AddWindow(this);
}

Window::~Window()
{
    if (m_visible)
        SetVisible(false);
    m_desktop.ForgetWindow(this);
}

void Window::SetBounds(gfx::Rect bounds)
{
    if (bounds == m_bounds)
        return;
    // ExposePlace reads m_bounds, so the old place must be marked before the assignment and the
    // new one after it.
    if (m_visible)
        ExposePlace();
    m_bounds = bounds;
    if (m_visible)
        ExposePlace();
    m_desktop.WindowChanged(this);
}

void Window::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // The two values differ here, so exactly one of the two checks exposes the place, whether
    // showing or hiding.
    if (m_visible)
        ExposePlace();
    m_visible = visible;
    if (m_visible)
        ExposePlace();
    m_desktop.WindowChanged(this);
}

void Window::ExposePlace()
{
    m_desktop.InvalidateScreen(m_bounds);
}

void Window::Invalidate(gfx::Rect local)
{
    if (m_visible)
        m_desktop.InvalidateScreen(local.Intersect(ClientRect()).Translated(m_bounds.x, m_bounds.y));
}

void Window::Invalidate(std::span<const gfx::Rect> local)
{
    if (m_visible)
        m_desktop.InvalidateWindow(*this, local);
}

void Window::RequestPrepaint()
{
    m_desktop.RequestPrepaint(this);
}

bool Window::HasFocus() const
{
    return m_desktop.Focus() == this;
}

void Window::SetFocus()
{
    m_desktop.SetFocus(this);
}

void Window::PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects)
{
    FirstFailure failure;
    for (const gfx::Rect& rect : rects) {
        gfx::Canvas area = canvas.Sub({}, rect);
        failure.Run([&] { OnPaint(area); });
    }
    failure.Rethrow();
}

}
