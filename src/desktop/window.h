#pragma once

#include "desktop/input_event.h"
#include "gfx/canvas.h"
#include "gfx/rect.h"

#include <span>

namespace desktop {

class Desktop;

// A top-level window of our window system: a rectangle of the screen that paints itself and takes
// input. A later window lies above an earlier one. Whatever a window holds (controls, buttons of
// a box) is the window's own business: it paints it and hands it the input.
class Window {
public:
    explicit Window(Desktop& desktop);
    virtual ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Desktop& GetDesktop() const { return m_desktop; }

    gfx::Rect Bounds() const { return m_bounds; }
    void SetBounds(gfx::Rect bounds);
    gfx::Rect ClientRect() const { return { 0, 0, m_bounds.w, m_bounds.h }; }

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // A disabled window takes no input (the main window while a modal box is open).
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // Visible and enabled.
    bool CanTakeFocus() const { return m_visible && m_enabled; }

    // Marks a rectangle of the client area for the next paint; nothing is drawn now.
    void Invalidate(gfx::Rect local);
    void Invalidate() { Invalidate(ClientRect()); }
    // The same for many rectangles at once.
    void Invalidate(std::span<const gfx::Rect> local);

    // Asks for OnPrepaint to be called before the next paint takes the invalid area.
    void RequestPrepaint();

    // Client coordinates to the screen's.
    gfx::Point ToScreen(gfx::Point local) const { return { local.x + m_bounds.x, local.y + m_bounds.y }; }

    bool HasFocus() const;
    void SetFocus();

    // Paints the rectangles `rects` of the client area, each inside `canvas`'s clip (whose origin
    // is the client area's top-left corner), in one call for the whole paint. They may overlap: a
    // later one is painted over an earlier one. By default each goes to OnPaint on its own, a
    // failing one leaving the others painted and its failure passed on at the end.
    virtual void PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects);

    // Input, as the window system delivers it. Positions are in client coordinates.
    virtual void OnMouseDown(MouseButton, gfx::Point, unsigned /*mods*/, int /*clicks*/) { }
    virtual void OnMouseUp(MouseButton, gfx::Point, unsigned /*mods*/) { }
    virtual void OnMouseMove(gfx::Point, unsigned /*mods*/) { }
    virtual void OnKeyDown(const InputEvent&) { }
    virtual void OnKeyUp(const InputEvent&) { }
    virtual void OnText(const InputEvent&) { }
    virtual void OnFocusChanged(bool /*gained*/) { }
    virtual void OnCaptureLost() { }
    // The window manager asks the program to close this window.
    virtual void OnCloseRequest() { }
    // The window system moved or sized this window; Bounds() is already its new place.
    virtual void OnMovedByWindowSystem() { }
    // Called once after RequestPrepaint, just before the paint: a window that put off working
    // out what to invalidate (what changed several times in one handler) invalidates it here.
    virtual void OnPrepaint() { }

protected:
    // Paints the client area inside `canvas`'s clip, for a window that paints one area at a time.
    virtual void OnPaint(gfx::Canvas&) { }

private:
    // Marks the window's place on the screen for the next paint of whatever shows there.
    void ExposePlace();

    Desktop& m_desktop;
    gfx::Rect m_bounds {};
    bool m_visible { false };
    bool m_enabled { true };
};

}
