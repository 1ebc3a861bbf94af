#pragma once

#include "desktop/input_event.h"
#include "forms/control.h"
#include "forms/control_grid.h"

#include <span>
#include <vector>

namespace desktop {
class Desktop;
}

namespace forms {

// A windowed control: it takes the keyboard focus and holds other controls. Its form paints it,
// finds it under the mouse and hands it keys; the form alone has a window of the window system.
// Its windowless child controls are painted on it in the order they got it as parent, its
// windowed ones above them in the same order, and a press is routed to the topmost control under
// the pointer.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    desktop::Desktop& GetDesktop() const { return m_desktop; }

    const std::vector<TControl*>& Controls() const { return m_controls; }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // A child control moved, was shown or was hidden: it is repainted at the next paint.
    void ControlPlaceChanged(TControl* control);
    // Before a paint: repaints the control if its look changed since Invalidate was called,
    // invalidates for every child control whose place changed since the last paint, and then
    // lays the controls out once (Realign) for all those moves.
    void PreparePaint();
    // The windowless control that takes a press at `p` (client coordinates), if any.
    TControl* ControlAt(gfx::Point p) const;
    // The windowed control that takes the mouse at `p` (client coordinates): the topmost visible
    // windowed control there, or its parent where it is disabled; `p` becomes that control's own
    // coordinates.
    TWinControl& MouseTarget(gfx::Point& p);
    // Where the client area's top-left corner lies in the form's.
    gfx::Point FormOrigin() const;

    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int order) { m_tabOrder = order; }
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool tabStop) { m_tabStop = tabStop; }
    // Windowed children in tab order.
    std::vector<TWinControl*> TabList() const;

    // This control and every parent up to the form are visible and enabled.
    bool CanFocus() const;
    // The form's window has the keyboard focus, and on the form this control has it.
    bool Focused() const;
    void SetFocus();

    TKeyEvent OnKeyDown;

    // Marks a rectangle of this control's client area for the next paint.
    virtual void InvalidateRect(gfx::Rect local);
    // The same for many rectangles at once.
    virtual void InvalidateRects(std::span<const gfx::Rect> local);
    // Marks the whole control for the next paint, unless by then it looks as it was last
    // painted (LookUnchanged): a text set and set back within one handler paints nothing.
    void Invalidate() override;
    // Called after a child control was added or a windowed one moved, and before the paint that
    // follows windowless ones' moves: a form fits itself to the work area here.
    virtual void Realign() { }
    // Fits the child controls aligned to the client area to it; done whenever the size changes.
    void AlignControls();
    // A windowed control paints every pixel of its area.
    gfx::Rect OpaqueRect() const override { return ClientRect(); }

    // Whether the control handles a navigation key (Tab, arrows, Enter, Esc) itself rather than
    // leaving it to the form's dialog keys.
    virtual bool WantsKey(std::uint16_t /*key*/) const { return false; }

    // Mouse input that the form routes to this control, in its client coordinates: a press goes
    // on to the windowless control under the pointer, if any.
    void PointerDown(desktop::MouseButton button, gfx::Point p, unsigned mods, int clicks);
    virtual void PointerUp(desktop::MouseButton, gfx::Point, unsigned /*mods*/) { }
    virtual void PointerMove(gfx::Point, unsigned /*mods*/) { }
    // A key-down reaching this control: its OnKeyDown handler first, then its own handling.
    void KeyDown(const desktop::InputEvent& event);
    virtual void KeyUp(const desktop::InputEvent&) { }
    virtual void TextInput(const std::string& /*utf8*/) { }
    virtual void FocusChanged(bool /*gained*/) { Invalidate(); }
    // The control had the mouse captured (see TForm::SetMouseCapture) and lost it.
    virtual void CaptureLost() { }

    // Paints the rectangles `rects` of the control (client coordinates, inside `canvas`'s clip,
    // whose origin is the control's top-left corner; they may overlap), all of a paint's in one
    // call: by default its colour, then its child controls.
    virtual void PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects);

protected:
    // A press on the control itself rather than on one of its windowless controls.
    virtual void MouseDownOnSelf(TMouseButton button, TShiftState shift, int x, int y);
    // The control's own handling of a key-down after its OnKeyDown handler.
    virtual void HandleKeyDown(std::uint16_t /*key*/, TShiftState /*shift*/) { }
    // Whether the control shows what it would paint now, as far as the control keeps its last
    // painting: then an invalidation of the whole control is dropped.
    virtual bool LookUnchanged() { return false; }
    // Whether Invalidate was called since the control last told LookPainted.
    bool LookMayHaveChanged() const { return m_lookMayHaveChanged; }
    void LookPainted() { m_lookMayHaveChanged = false; }
    // Paints the child controls over the control's colour in each of `rects`. Whatever lies
    // beneath a control that covers the whole rectangle being painted is skipped, colour
    // included: most paints redraw small areas inside the background picture.
    void PaintControls(gfx::Canvas& canvas, std::span<const gfx::Rect> rects);
    void BoundsChanged(gfx::Rect old) override;

private:
    // Asks the form for PreparePaint before the next paint, once.
    void AskForPrepaint();
    // Files the visible child controls as they are now by place, in paint order, for a paint's
    // rectangles.
    void FileControlsToPaint();
    // Put into m_paintList, top down, the filed controls to paint in `clip`; true when one of
    // them hides everything beneath it there, the control's colour included.
    bool ListControlsToPaint(gfx::Rect clip);
    // The same for the reference frame: every filed one that meets `clip`; never hidden.
    bool ListEveryControlIn(gfx::Rect clip);

    desktop::Desktop& m_desktop;
    std::vector<TControl*> m_controls;
    std::vector<TControl*> m_paintList;     // scratch for PaintControls
    std::vector<TControl*> m_placesChanged; // child controls to repaint at the next paint
    std::vector<gfx::Rect> m_placeRects;    // scratch for PreparePaint: where they were and are
    bool m_invalidated { false };           // Invalidate was called since the last paint
    bool m_lookMayHaveChanged { true };     // Invalidate was called since LookPainted
    bool m_prepaintAsked { false };         // the form calls PreparePaint before the next paint
    // The visible child controls as the current paint found them, in paint order, worked out
    // once a paint and filed by place: the controls under each painted rectangle are found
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
