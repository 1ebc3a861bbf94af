#include "desktop/window.h"

#include "desktop/desktop.h"
#include "desktop/first_failure.h"
#include "desktop/rect_pieces.h"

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
    m_desktop.ForgetWindow(this);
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
        ExposePlace();
    m_bounds = bounds;
    if (m_visible)
        ExposePlace();
    if (!m_parent)
        m_desktop.TopLevelChanged(this);
}

void Window::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    if (m_visible)
        ExposePlace();
    m_visible = visible;
    if (m_visible)
        ExposePlace();
    if (!m_parent)
        m_desktop.TopLevelChanged(this);
}

void Window::ExposePlace()
{
    if (m_parent)
        m_parent->Expose(m_bounds);
    else
        m_desktop.ExposeScreen(m_bounds);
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
    // Clip to this window and to each parent on the way up, marking each child window as
    // needing paint there (a window is painted again where anything inside it is), then hand
    // it to the desktop in screen coordinates.
    gfx::Rect r = local.Intersect(ClientRect());
    Window* w = this;
    for (;;) {
        if (r.Empty())
            return;
        // A top-level window paints wherever the frame is painted: only children keep a record.
        if (!w->m_parent)
            break;
        w->MarkDirty(r, false);
        r = r.Translated(w->m_bounds.x, w->m_bounds.y).Intersect(w->m_parent->ClientRect());
        w = w->m_parent;
    }
    m_desktop.InvalidateScreen(r.Translated(w->m_bounds.x, w->m_bounds.y));
}

void Window::Invalidate(std::span<const gfx::Rect> local)
{
    // A child window records each rectangle in itself and every parent on the way up.
    if (m_parent) {
        for (const gfx::Rect& r : local)
            Invalidate(r);
        return;
    }
    if (m_visible)
        m_desktop.InvalidateTopLevel(*this, local);
}

void Window::Expose(gfx::Rect local)
{
    if (!VisibleOnScreen())
        return;
    MarkDirty(local.Intersect(ClientRect()), true);
    Invalidate(local);
}

void Window::MarkDirty(gfx::Rect local, bool tree)
{
    local = local.Intersect(ClientRect());
    if (local.Empty())
        return;
    if (m_dirty.Empty())
        m_desktop.AddDirtyWindow(this);
    m_dirty = m_dirty.Union(local);
    if (!tree)
        return;
    for (Window* child : m_children) {
        if (child->m_visible && child->m_bounds.Intersects(local))
            child->MarkDirty(local.Translated(-child->m_bounds.x, -child->m_bounds.y), true);
    }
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

template<class Paint>
void Window::ForUncoveredParts(gfx::Rect area, std::size_t first, Paint&& paint)
{
    auto covers = [&area](const Window* w) { return w->m_visible && w->m_bounds.Intersects(area) && w->Opaque(); };
    auto begin = m_children.begin() + static_cast<std::ptrdiff_t>(first);
    if (std::none_of(begin, m_children.end(), covers)) {
        paint(area);
        return;
    }
    m_uncoveredParts.assign(1, area);
    for (auto it = begin; it != m_children.end() && !m_uncoveredParts.empty(); ++it) {
        if (covers(*it))
            CutOut(m_uncoveredParts, (*it)->m_bounds);
    }
    for (const gfx::Rect& part : m_uncoveredParts)
        paint(part);
}

void Window::PaintTree(gfx::Canvas& canvas, std::span<const gfx::Rect> rects)
{
    FirstFailure failure;
    // The reference frame paints everything, bottom up, each window over what lies beneath it.
    const bool reference = m_desktop.PaintingReference();
    // The rectangles that may meet a child window: all of them for the reference frame.
    std::span<const gfx::Rect> meeting = rects;
    if (reference) {
        failure.Run([&] { OnPaintRects(canvas, rects); });
    } else {
        // Most rectangles painted (a flake's) lie outside the box around the child windows and
        // are painted as they are. Nothing of this window shows under its opaque children, so it
        // paints the others around them.
        gfx::Rect childBox {};
        for (const Window* child : m_children) {
            if (child->m_visible)
                childBox = childBox.Union(child->m_bounds);
        }
        auto meetsChildBox = [&childBox](const gfx::Rect& r) { return r.Intersects(childBox); };
        const auto firstMeeting = std::find_if(rects.begin(), rects.end(), meetsChildBox);
        if (firstMeeting == rects.end()) {
            failure.Run([&] { OnPaintRects(canvas, rects); });
            meeting = {};
        } else {
            m_paintParts.assign(rects.begin(), firstMeeting);
            m_meetingChildBox.clear();
            for (auto it = firstMeeting; it != rects.end(); ++it) {
                if (!meetsChildBox(*it)) {
                    m_paintParts.push_back(*it);
                    continue;
                }
                m_meetingChildBox.push_back(*it);
                ForUncoveredParts(*it, 0, [this](gfx::Rect part) { m_paintParts.push_back(part); });
            }
            if (!m_paintParts.empty())
                failure.Run([&] { OnPaintRects(canvas, m_paintParts); });
            meeting = m_meetingChildBox;
        }
    }
    // Each child paints what it meets of the rectangles, around the opaque siblings above it.
    for (std::size_t i = 0; i < m_children.size() && !meeting.empty(); ++i) {
        Window* child = m_children[i];
        if (!child->m_visible)
            continue;
        const gfx::Point origin { child->m_bounds.x, child->m_bounds.y };
        m_paintParts.clear();
        for (const gfx::Rect& rect : meeting) {
            if (!rect.Intersects(child->m_bounds))
                continue;
            const gfx::Rect area = rect.Intersect(child->m_bounds);
            if (reference) {
                m_paintParts.push_back(area.Translated(-origin.x, -origin.y));
                continue;
            }
            // An opaque child whose pixels nothing painted over keeps them where it did not change.
            if (child->Opaque() && !child->m_paintDirty.Translated(origin.x, origin.y).Intersects(area))
                continue;
            ForUncoveredParts(area, i + 1, [&](gfx::Rect part) { m_paintParts.push_back(part.Translated(-origin.x, -origin.y)); });
        }
        if (m_paintParts.empty())
            continue;
        gfx::Canvas childCanvas = canvas.Sub(origin, child->ClientRect());
        failure.Run([&] { child->PaintTree(childCanvas, m_paintParts); });
    }
    failure.Rethrow();
}

void Window::OnPaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects)
{
    FirstFailure failure;
    for (const gfx::Rect& rect : rects) {
        gfx::Canvas area = canvas.Sub({}, rect);
        failure.Run([&] { OnPaint(area); });
    }
    failure.Rethrow();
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
