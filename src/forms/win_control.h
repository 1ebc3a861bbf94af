#pragma once

#include "desktop/input_event.h"
#include "forms/control.h"
#include "forms/control_grid.h"

#include <memory>
#include <span>
#include <vector>

namespace desktop {
class Desktop;
class Window;
}

namespace forms {

class ControlWindow;

// A control with a window of its own: it takes the keyboard focus and holds other controls. Its
// windowless child controls are painted on it in the order they got it as parent, and a press is
// routed to the last painted one under the pointer.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    desktop::Window& Handle() const;
    desktop::Desktop& GetDesktop() const { return m_desktop; }

    const std::vector<TControl*>& Controls() const { return m_controls; }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // A windowless control moved, was shown or was hidden: it is repainted at the next paint.
    void ControlPlaceChanged(TControl* control);
    // Before a paint: repaints the control if its look changed since Invalidate was called,
    // invalidates for every windowless control whose place changed since the last paint, and
    // then lays the controls out once (Realign) for all those moves.
    void PreparePaint();
    // The windowless control that takes a press at `p` (client coordinates), if any.
    TControl* ControlAt(gfx::Point p) const;

    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int order) { m_tabOrder = order; }
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool tabStop) { m_tabStop = tabStop; }
    // Windowed children in tab order.
    std::vector<TWinControl*> TabList() const;

    // This control and every parent up to the form are visible and enabled.
    bool CanFocus() const;
    bool Focused() const;
    void SetFocus();

    TKeyEvent OnKeyDown;

    // Marks a rectangle of this control's client area for the next paint.
    void InvalidateRect(gfx::Rect local);
    // Marks the whole control for the next paint, unless by then it looks as it was last
    // painted (LookUnchanged): a text set and set back within one handler paints nothing.
    void Invalidate() override;
    void SetBounds(int left, int top, int width, int height) override;
    // Called after a child control was added or a windowed one moved, and before the paint that
    // follows windowless ones' moves: a form fits itself to the work area here.
    virtual void Realign() { }
    // Fits the child controls aligned to the client area to it; done whenever the size changes.
    void AlignControls();

    // Whether the control handles a navigation key (Tab, arrows, Enter, Esc) itself rather than
    // leaving it to the form's dialog keys.
    virtual bool WantsKey(std::uint16_t /*key*/) const { return false; }

    // Input from the control's window.
    void WindowMouseDown(desktop::MouseButton button, gfx::Point p, unsigned mods, int clicks);
    virtual void WindowMouseUp(desktop::MouseButton, gfx::Point, unsigned /*mods*/) { }
    virtual void WindowMouseMove(gfx::Point, unsigned /*mods*/) { }
    // A key-down reaching this control: its OnKeyDown handler first, then its own handling.
    void KeyDown(const desktop::InputEvent& event);
    virtual void KeyUp(const desktop::InputEvent&) { }
    virtual void TextInput(const std::string& /*utf8*/) { }
    virtual void FocusChanged(bool /*gained*/);
    virtual void CaptureLost() { }

    // Paints the rectangles `rects` of the control's window (client coordinates, inside
    // `canvas`'s clip; they may overlap), all of a paint's in one call: by default its colour,
    // then its windowless controls.
    virtual void PaintWindow(gfx::Canvas& canvas, std::span<const gfx::Rect> rects);

protected:
    // A press on the control itself rather than on one of its windowless controls.
    virtual void MouseDownOnSelf(TMouseButton button, TShiftState shift, int x, int y);
    // The control's own handling of a key-down after its OnKeyDown handler.
    virtual void HandleKeyDown(std::uint16_t /*key*/, TShiftState /*shift*/) { }
    // Whether the control's window shows what it would paint now, as far as the control keeps
    // its last painting: then an invalidation of the whole control is dropped.
    virtual bool LookUnchanged() { return false; }
    // Paints the windowless controls over the control's colour in each of `rects`. Whatever lies
    // beneath a control that covers the whole rectangle being painted is skipped, colour
    // included: most paints redraw small areas inside the background picture.
    void PaintControls(gfx::Canvas& canvas, std::span<const gfx::Rect> rects);
    void VisibleChanged() override;
    void BoundsChanged(gfx::Rect old) override;
    void EnabledChanged() override;
    void ParentChanged() override;
    // Makes the given top-level window this control's window (a form's window has a subclass).
    void ReplaceWindow(std::unique_ptr<ControlWindow> window);

private:
    // Files the visible windowless controls as they are now by place, for a paint's rectangles.
    void FileControlsToPaint();
    // Put into m_paintList, top down, the filed controls to paint in `clip`; true when one of
    // them hides everything beneath it there, the control's colour included.
    bool ListControlsToPaint(gfx::Rect clip);
    // The same for the reference frame: every visible one that meets `clip`; never hidden.
    bool ListEveryControlIn(gfx::Rect clip);

    desktop::Desktop& m_desktop;
    std::unique_ptr<ControlWindow> m_window;
    std::vector<TControl*> m_controls;
    std::vector<TControl*> m_graphicControls; // the windowless ones, in paint order
    std::vector<TControl*> m_paintList;       // scratch for PaintControls
    std::vector<TControl*> m_placesChanged;   // windowless controls to repaint at the next paint
    std::vector<gfx::Rect> m_placeRects;      // scratch for PreparePaint: where they were and are
    bool m_invalidated { false };             // Invalidate was called since the last paint
    // The visible windowless controls as the current paint found them, in paint order, worked
    // out once a paint and filed by place: the controls under each painted rectangle are found
    // without asking every control.
    struct PaintEntry {
        gfx::Rect opaque; // in this control's coordinates
        TControl* control;
    };
    std::vector<PaintEntry> m_paintEntries;
    std::vector<gfx::Rect> m_paintBounds; // each entry's bounds
    ControlGrid m_paintGrid;
    int m_tabOrder { -1 };
    bool m_tabStop { true };
};

TShiftState ShiftFromMods(unsigned mods);
TMouseButton ToMouseButton(desktop::MouseButton button);

}
