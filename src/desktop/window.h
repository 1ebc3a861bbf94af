#pragma once

#include "desktop/input_event.h"
#include "gfx/canvas.h"
#include "gfx/rect.h"

#include <span>
#include <vector>

namespace desktop {

class Desktop;

// A window of our window system: a rectangle that paints itself and takes input. A window without
// a parent is a top-level window, placed in screen coordinates; a child window is placed in its
// parent's client coordinates and lies above everything its parent paints itself. Among siblings a
// later one lies above an earlier one.
class Window {
public:
    explicit Window(Desktop& desktop);
    virtual ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Desktop& GetDesktop() const { return m_desktop; }

    // Makes this window the topmost child of `parent` (nullptr: a top-level window).
    void SetParent(Window* parent);
    Window* Parent() const { return m_parent; }
    const std::vector<Window*>& Children() const { return m_children; }
    Window& TopLevel();

    gfx::Rect Bounds() const { return m_bounds; }
    void SetBounds(gfx::Rect bounds);
    gfx::Rect ClientRect() const { return { 0, 0, m_bounds.w, m_bounds.h }; }

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Visible and enabled, and so is every parent.
    bool CanTakeFocus() const;
    bool VisibleOnScreen() const;

    // Marks a rectangle of the client area for the next paint because this window's look there
    // changed; nothing is drawn now. Child windows there keep their pixels unless they change too.
    void Invalidate(gfx::Rect local);
    void Invalidate() { Invalidate(ClientRect()); }
    // The same for many rectangles at once.
    void Invalidate(std::span<const gfx::Rect> local);
    // Marks a rectangle of the client area for the next paint because what showed there was
    // lost or uncovered (a window moved, showed or hid): this window and every child window
    // there paint again.
    void Expose(gfx::Rect local);

    // Whether the window's painting covers every pixel of its client area. Nothing beneath an
    // opaque window is painted where it lies, and it paints again only where it was invalidated
    // or exposed: the window system keeps its pixels meanwhile.
    virtual bool Opaque() const { return false; }

    // Asks for OnPrepaint to be called before the next paint takes the invalid area.
    void RequestPrepaint();

    // Client coordinates of this window to those of its top-level window, and to the screen.
    gfx::Point ToTopLevel(gfx::Point local) const;
    gfx::Point ToScreen(gfx::Point local) const;

    bool HasFocus() const;
    void SetFocus();

    // Paints the rectangles `rects` of this window (client coordinates, inside `canvas`'s clip)
    // and of its visible children there, all in one pass; the canvas's origin is this window's
    // top-left corner. A window whose painting fails leaves the others painted, and the first
    // failure is passed on at the end.
    void PaintTree(gfx::Canvas& canvas, std::span<const gfx::Rect> rects);

    // The deepest window under `local` that takes mouse input: a visible child containing the
    // point, unless it is disabled, in which case this window takes the point itself.
    Window& MouseTarget(gfx::Point local);

    // Input, as the window system delivers it. Positions are in client coordinates.
    virtual void OnMouseDown(MouseButton, gfx::Point, unsigned /*mods*/, int /*clicks*/) { }
    virtual void OnMouseUp(MouseButton, gfx::Point, unsigned /*mods*/) { }
    virtual void OnMouseMove(gfx::Point, unsigned /*mods*/) { }
    virtual void OnKeyDown(const InputEvent&) { }
    virtual void OnKeyUp(const InputEvent&) { }
    virtual void OnText(const InputEvent&) { }
    // A top-level window sees each key-down of its focused window first; true consumes it.
    virtual bool PreviewKeyDown(const InputEvent&) { return false; }
    virtual void OnFocusChanged(bool /*gained*/) { }
    virtual void OnCaptureLost() { }
    // The window manager asks the program to close this top-level window.
    virtual void OnCloseRequest() { }
    // The window system moved or sized this top-level window; Bounds() is already its new place.
    virtual void OnMovedByWindowSystem() { }
    // Called once after RequestPrepaint, just before the paint: a window that put off working
    // out what to invalidate (what changed several times in one handler) invalidates it here.
    virtual void OnPrepaint() { }

protected:
    // Paints the rectangles `rects` of the client area, each inside `canvas`'s clip (whose origin
    // is the client area's top-left corner), in one call for the whole paint. They may overlap: a
    // later one is painted over an earlier one. By default each goes to OnPaint on its own, a
    // failing one leaving the others painted.
    virtual void OnPaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects);
    // Paints the client area inside `canvas`'s clip, for a window that paints one area at a time.
    virtual void OnPaint(gfx::Canvas&) { }

private:
    friend class Desktop;

    void RemoveChild(Window* child);
    // Exposes this window's place in its parent, or on the screen for a top-level window.
    void ExposePlace();
    // Records that `local` of this window needs painting, for it and (when `tree`) every
    // visible child window there.
    void MarkDirty(gfx::Rect local, bool tree);
    // Calls `paint` with the parts of `area` (in this window's coordinates) that no opaque
    // visible child from index `first` on covers.
    template<class Paint>
    void ForUncoveredParts(gfx::Rect area, std::size_t first, Paint&& paint);

    Desktop& m_desktop;
    Window* m_parent { nullptr };
    std::vector<Window*> m_children;
    gfx::Rect m_bounds {};
    bool m_visible { false };
    bool m_enabled { true };
    // What needs painting, in client coordinates: gathered until a paint begins, then what the
    // paint repaints of this window (the desktop moves one into the other).
    gfx::Rect m_dirty {};
    gfx::Rect m_paintDirty {};
    // Scratch for PaintTree: the rectangles this window paints itself, then those of each child;
    // the rectangles that meet the box around the children; and what is left of one of them
    // around opaque children.
    std::vector<gfx::Rect> m_paintParts;
    std::vector<gfx::Rect> m_meetingChildBox;
    std::vector<gfx::Rect> m_uncoveredParts;
};

}
