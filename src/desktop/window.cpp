#include "desktop/window.h"

#include "desktop/desktop.h"

#include <algorithm>

namespace desktop {

Window::Window(Desktop& desktop)
    : m_desktop(desktop)
{
    m_desktop.AddTopLevel(this);
}

Window::~Window()
{
    for (Window* child : m_children)
        child->m_parent = nullptr;
    if (m_visible)
        SetVisible(false);
    if (m_parent)
        m_parent->RemoveChild(this);
    m_desktop.RemoveWindow(this);
}

void Window::SetParent(Window* parent)
{
    if (parent == m_parent)
        return;
    bool wasVisible = m_visible;
    if (wasVisible)
        SetVisible(false);
    if (m_parent)
        m_parent->RemoveChild(this);
    else
        m_desktop.RemoveWindow(this);
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.push_back(this);
    else
        m_desktop.AddTopLevel(this);
    if (wasVisible)
        SetVisible(true);
}

void Window::RemoveChild(Window* child)
{
    std::erase(m_children, child);
}

Window& Window::TopLevel()
{
    Window* w = this;
    while (w->m_parent)
        w = w->m_parent;
    return *w;
}

void Window::SetBounds(gfx::Rect bounds)
{
    if (bounds == m_bounds)
        return;
    if (m_visible)
        Invalidate();
    m_bounds = bounds;
    if (m_visible)
        Invalidate();
    if (!m_parent)
        m_desktop.TopLevelChanged(this);
}

void Window::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    if (m_visible)
        Invalidate();
    m_visible = visible;
    if (m_visible)
        Invalidate();
    if (!m_parent)
        m_desktop.TopLevelChanged(this);
}

void Window::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Invalidate();
}

bool Window::CanTakeFocus() const
{
    for (const Window* w = this; w; w = w->m_parent) {
        if (!w->m_visible || !w->m_enabled)
            return false;
    }
    return true;
}

bool Window::VisibleOnScreen() const
{
    for (const Window* w = this; w; w = w->m_parent) {
        if (!w->m_visible)
            return false;
    }
    return true;
}

void Window::Invalidate(gfx::Rect local)
{
    if (!VisibleOnScreen())
        return;
    // Clip to this window and to each parent on the way up, then hand it to the desktop in
    // screen coordinates.
    gfx::Rect r = local.Intersect(ClientRect());
    const Window* w = this;
    for (; w->m_parent && !r.Empty(); w = w->m_parent)
        r = r.Translated(w->m_bounds.x, w->m_bounds.y).Intersect(w->m_parent->ClientRect());
    if (!r.Empty() && !w->m_parent)
        m_desktop.InvalidateScreen(r.Translated(w->m_bounds.x, w->m_bounds.y));
}

void Window::RequestPrepaint()
{
    m_desktop.RequestPrepaint(this);
}

gfx::Point Window::ToTopLevel(gfx::Point local) const
{
    for (const Window* w = this; w->m_parent; w = w->m_parent) {
        local.x += w->m_bounds.x;
        local.y += w->m_bounds.y;
    }
    return local;
}

gfx::Point Window::ToScreen(gfx::Point local) const
{
    const Window* w = this;
    while (w->m_parent)
        w = w->m_parent;
    gfx::Point p = ToTopLevel(local);
    return { p.x + w->m_bounds.x, p.y + w->m_bounds.y };
}

bool Window::HasFocus() const
{
    return m_desktop.Focus() == this;
}

void Window::SetFocus()
{
    m_desktop.SetFocus(this);
}

void Window::PaintTree(gfx::Canvas& canvas)
{
    OnPaint(canvas);
    gfx::Rect clip = canvas.Clip();
    for (Window* child : m_children) {
        if (!child->m_visible || !child->m_bounds.Intersects(clip))
            continue;
        gfx::Canvas childCanvas = canvas.Sub({ child->m_bounds.x, child->m_bounds.y }, child->ClientRect());
        child->PaintTree(childCanvas);
    }
}

Window& Window::MouseTarget(gfx::Point local)
{
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        Window* child = *it;
        if (!child->m_visible || !child->m_bounds.Contains(local))
            continue;
        if (!child->m_enabled)
            return *this;
        return child->MouseTarget({ local.x - child->m_bounds.x, local.y - child->m_bounds.y });
    }
    return *this;
}

}
