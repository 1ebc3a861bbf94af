/*
 * Holds a control's place, state and text, and turns changes into repaint requests to its parent.
 * Colour and font changes invalidate at once. Place changes are marked pending and told to the
 * parent once; TakePlaceChange later compares the place last invalidated with the present one.
 */
#include "forms/control.h"

#include "desktop/desktop.h"
#include "forms/form.h"
#include "forms/win_control.h"

namespace forms {

TControl::TControl(TComponent* owner)
    : TComponent(owner)
{
}

TControl::~TControl()
{
    // Detaches from the parent, which may live on after this control.
    if (m_parent)
        m_parent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent)
        return;
    if (m_parent) {
        // Must run while m_parent is still the old parent, since the area to repaint lies there.
        Invalidate();
        m_parent->RemoveControl(this);
    }
    m_parent = parent;
    ParentChanged();
    if (m_parent) {
        m_parent->InsertControl(this);
        Invalidate();
        if (m_align != TAlign::alNone)
            m_parent->AlignControls();
        m_parent->Realign();
    }
}

TForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c->m_parent)
        c = c->m_parent;
    // Null when the topmost control is not a form, so callers test the result.
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    gfx::Rect bounds { left, top, width, height };
    if (bounds == m_bounds)
        return;
    gfx::Rect old = m_bounds;
    m_bounds = bounds;
    // Moves are repainted together, once, before the next paint; a windowless control's are
    // laid out then too.
    PlaceChanged();
    if (!IsWindowed())
        return;
    BoundsChanged(old);
    if (m_parent)
        m_parent->Realign();
}

void TControl::TellParentOfPlaceChange()
{
    if (!m_parent)
        return;
    // While this is set, PlaceChanged does not tell the parent again; TakePlaceChange clears it.
    m_placeChangePending = true;
    m_parent->ControlPlaceChanged(this);
}

void TControl::TakePlaceChange(std::vector<gfx::Rect>& rects)
{
    m_placeChangePending = false;
    // A hidden control counts as an empty rectangle, and moves that end where they began add
    // nothing. A control 20 wide that goes from x 10 to 14 adds one rectangle from 10 to 34; going
    // to 100 adds two.
    const gfx::Rect now = m_visible ? m_bounds : gfx::Rect {};
    if (now == m_placeInvalidated || !m_parent)
        return;
    // A small step (a flake's) repaints one rectangle over both places.
    if (m_placeInvalidated.Intersects(now))
        rects.push_back(m_placeInvalidated.Union(now));
    else {
        rects.push_back(m_placeInvalidated);
        rects.push_back(now);
    }
    m_placeInvalidated = now;
}

void TControl::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // Invalidate ignores a hidden control, so hiding marks the area before the flag changes and
    // showing marks it after.
    if (m_visible)
        Invalidate();
    m_visible = visible;
    PlaceChanged();
    VisibleChanged();
    if (m_visible)
        Invalidate();
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    EnabledChanged();
}

void TControl::SetAlign(TAlign align)
{
    m_align = align;
    if (m_parent)
        m_parent->AlignControls();
}

void TControl::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Invalidate();
}

void TControl::SetFont(const TFont& font)
{
    m_font = font;
    Invalidate();
}

void TControl::ChangeText(const AnsiString& text)
{
    m_text = text;
    TextChanged();
}

void TControl::Invalidate()
{
    if (m_parent && m_visible)
        m_parent->InvalidateRect(m_bounds);
}

bool TControl::PaintingReference() const
{
    return m_parent && m_parent->GetDesktop().PaintingReference();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

}
