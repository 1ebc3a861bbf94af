#pragma once

#include "forms/component.h"
#include "forms/font.h"
#include "forms/types.h"
#include "gfx/canvas.h"
#include "gfx/rect.h"

#include <vector>

namespace forms {

class TWinControl;
class TForm;

// A visible part of a form. Changing a control only records what must be redrawn; the window
// paints later.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return m_parent; }
    // Appends the control to the new parent's controls: for a windowless control, on top of the
    // paint order.
    void SetParent(TWinControl* parent);
    TForm* ParentForm() const;

    int Left() const { return m_bounds.x; }
    int Top() const { return m_bounds.y; }
    int Width() const { return m_bounds.w; }
    int Height() const { return m_bounds.h; }
    // Setting what a control already has does nothing, without a call (the game sets the
    // player's place once for every flake).
    void SetLeft(int left)
    {
        if (left != Left())
            SetBounds(left, Top(), Width(), Height());
    }
    void SetTop(int top)
    {
        if (top != Top())
            SetBounds(Left(), top, Width(), Height());
    }
    void SetWidth(int width)
    {
        if (width != Width())
            SetBounds(Left(), Top(), width, Height());
    }
    void SetHeight(int height)
    {
        if (height != Height())
            SetBounds(Left(), Top(), Width(), height);
    }
    // Setting the bounds a control has does nothing.
    virtual void SetBounds(int left, int top, int width, int height);
    gfx::Rect BoundsRect() const { return m_bounds; }
    gfx::Rect ClientRect() const { return { 0, 0, m_bounds.w, m_bounds.h }; }

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);
    TDragMode DragMode() const { return m_dragMode; }
    void SetDragMode(TDragMode mode) { m_dragMode = mode; }

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);

    // The control's text (caption); setting the text it already has does nothing.
    const AnsiString& Text() const { return m_text; }
    void SetText(const AnsiString& text)
    {
        if (text != m_text)
            ChangeText(text);
    }

    TMouseEvent OnMouseDown;
    TNotifyEvent OnClick;

    // Whether the control is a TWinControl: it takes the keyboard focus, holds other controls and
    // lies above the windowless controls of its parent.
    bool IsWindowed() const { return m_windowed; }
    // Marks the control's whole area for the next paint.
    virtual void Invalidate();

    // A press that the form routed to this control, in the control's coordinates.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    // Draws a windowless control; the canvas's origin is the control's top-left corner and its
    // clip lies inside the control.
    virtual void Paint(gfx::Canvas&) { }
    // The part of the control, in its own coordinates, that its painting covers completely.
    virtual gfx::Rect OpaqueRect() const { return {}; }
    // A control's moves, and its showing and hiding, are repainted together at the next paint:
    // its parent calls this then to collect the rectangles to invalidate, where the control was
    // last painted and where it is now, into `rects`.
    void TakePlaceChange(std::vector<gfx::Rect>& rects);
    // True while the window system paints its reference frame (see desktop::Desktop): a control
    // then paints the plain way, with nothing kept from earlier paints.
    bool PaintingReference() const;

protected:
    virtual void TextChanged() { Invalidate(); }
    virtual void VisibleChanged() { }
    virtual void EnabledChanged() { Invalidate(); }
    // A windowed control's place or size changed (after its repaint is arranged).
    virtual void BoundsChanged(gfx::Rect /*old*/) { }
    virtual void ParentChanged() { }

private:
    TWinControl* m_parent { nullptr };
    bool m_windowed { false };
    gfx::Rect m_bounds {};
    bool m_visible { true };
    bool m_enabled { true };
    TAlign m_align { TAlign::alNone };
    TDragMode m_dragMode { TDragMode::dmManual };
    TColor m_color { clBtnFace };
    TFont m_font;
    AnsiString m_text;
    // Where the control was when its parent last invalidated for it (empty while hidden), and
    // whether it has moved, shown or hidden since.
    gfx::Rect m_placeInvalidated {};
    bool m_placeChangePending { false };
    void PlaceChanged()
    {
        // A flake's second move in a tick finds its first still pending.
        if (!m_placeChangePending)
            TellParentOfPlaceChange();
    }
    void TellParentOfPlaceChange();
    void ChangeText(const AnsiString& text);

    friend class TWinControl;
};

// A windowless control: it neither takes the focus nor holds controls, and lies beneath the
// windowed controls of its parent.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
};

}
