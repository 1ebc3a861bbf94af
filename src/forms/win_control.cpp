/*
 * Keeps a windowed control's children and passes presses, keys and painting on to them. Between
 * paints, changes are only noted: Invalidate and ControlPlaceChanged ask the form for one
 * PreparePaint, which turns the notes into invalidated rectangles that climb from parent to
 * parent. In a paint, FileControlsToPaint records the visible children, a list step picks those
 * under each rectangle, and PaintControls draws them, entering windowed children through
 * PaintRects.
 */
#include "forms/win_control.h"

#include "desktop/desktop.h"
#include "desktop/first_failure.h"
#include "desktop/window.h"
#include "forms/application.h"
#include "forms/form.h"
#include "forms/system_colors.h"

#include <algorithm>

namespace forms {

// Covers modifier keys only: the mouse button bits stay clear, and PointerDown adds ssDouble
// itself.
TShiftState ShiftFromMods(unsigned mods)
{
    TShiftState shift = 0;
    if (mods & desktop::ModShift)
        shift |= ssShift;
    if (mods & desktop::ModCtrl)
        shift |= ssCtrl;
    if (mods & desktop::ModAlt)
        shift |= ssAlt;
    return shift;
}

TMouseButton ToMouseButton(desktop::MouseButton button)
{
    switch (button) {
    case desktop::MouseButton::Right:
        return TMouseButton::mbRight;
    case desktop::MouseButton::Middle:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

TWinControl::TWinControl(TComponent* owner)
    : TControl(owner)
    , m_desktop(DesktopOf(owner))
{
    // The casts to TWinControl in this class rely on this mark, which they test through
    // IsWindowed.
    m_windowed = true;
}

TWinControl::~TWinControl()
{
    for (TControl* control : m_controls)
        control->SetParent(nullptr);
}

void TWinControl::InsertControl(TControl* control)
{
    // Added last, so the new child lies above the earlier ones of its kind.
    m_controls.push_back(control);
    control->PlaceChanged();
}

void TWinControl::RemoveControl(TControl* control)
{
    if (TForm* form = ParentForm())
        form->ForgetControl(*control);
    std::erase(m_controls, control);
    // No pointer to the removed control may stay in the list, since PreparePaint would call
    // through it.
    if (control->m_placeChangePending)
        std::erase(m_placesChanged, control);
    InvalidateRect(control->m_placeInvalidated);
    control->m_placeInvalidated = {};
    control->m_placeChangePending = false;
}

void TWinControl::AskForPrepaint()
{
    if (m_prepaintAsked)
        return;
    // A control on no form yet is asked once it is placed on one (SetParent invalidates it).
    if (TForm* form = ParentForm()) {
        // Set only when a form takes the request; set without one, it would block the later
        // request.
        m_prepaintAsked = true;
        form->PrepaintBeforeNextPaint(*this);
    }
}

void TWinControl::ControlPlaceChanged(TControl* control)
{
    m_placesChanged.push_back(control);
    AskForPrepaint();
}

void TWinControl::PreparePaint()
{
    // Cleared before the work below, so that a change made during it can ask for another
    // PreparePaint.
    m_prepaintAsked = false;
    if (m_invalidated) {
        m_invalidated = false;
        if (!LookUnchanged())
            InvalidateRect(ClientRect());
    }
    if (m_placesChanged.empty())
        return;
    // All of them are invalidated in one call: a snowfall tick moves fifty flakes.
    m_placeRects.clear();
    for (TControl* control : m_placesChanged)
        control->TakePlaceChange(m_placeRects);
    // Emptied before Realign, so that a place change reported from there is kept for the next
    // PreparePaint.
    m_placesChanged.clear();
    InvalidateRects(m_placeRects);
    Realign();
}

// Searches from the top down. A disabled control is passed over and one beneath it may take the
// press, whereas in MouseTarget a disabled windowed child leaves the mouse to its parent.
TControl* TWinControl::ControlAt(gfx::Point p) const
{
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TControl* c = *it;
        if (!c->IsWindowed() && c->Visible() && c->Enabled() && c->BoundsRect().Contains(p))
            return c;
    }
    return nullptr;
}

TWinControl& TWinControl::MouseTarget(gfx::Point& p)
{
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TControl* c = *it;
        if (!c->IsWindowed() || !c->Visible() || !c->BoundsRect().Contains(p))
            continue;
        if (!c->Enabled())
            return *this;
        // Moves the point into the child's coordinates before descending: (50, 40) over a child at
        // (30, 10) becomes (20, 30). When no child takes the mouse, the point stays in this
        // control's coordinates.
        p = { p.x - c->Left(), p.y - c->Top() };
        return static_cast<TWinControl*>(c)->MouseTarget(p);
    }
    return *this;
}

gfx::Point TWinControl::FormOrigin() const
{
    gfx::Point origin {};
    // Stops at the control without a parent, whose own Left and Top are not added.
    for (const TControl* c = this; c->Parent(); c = c->Parent()) {
        origin.x += c->Left();
        origin.y += c->Top();
    }
    return origin;
}

std::vector<TWinControl*> TWinControl::TabList() const
{
    std::vector<TWinControl*> list;
    for (TControl* c : m_controls) {
        if (c->IsWindowed())
            list.push_back(static_cast<TWinControl*>(c));
    }
    // A stable sort keeps children of equal tab order, such as the default -1, in the order they
    // were inserted. Hidden, disabled and non-tab-stop children are listed too, so callers must
    // filter them.
    std::stable_sort(list.begin(), list.end(), [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    return list;
}

bool TWinControl::CanFocus() const
{
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled())
            return false;
    }
    return true;
}

bool TWinControl::Focused() const
{
    const TForm* form = ParentForm();
    return form && form->Handle().HasFocus() && &form->FocusedControl() == this;
}

void TWinControl::SetFocus()
{
    if (TForm* form = ParentForm())
        form->FocusControl(*this);
}

void TWinControl::InvalidateRect(gfx::Rect local)
{
    // Each level clips to its own area and shifts into its parent's coordinates: {90, 0, 20, 10}
    // in a 100x50 control at (30, 5) becomes {120, 5, 10, 10}. A hidden control anywhere on the
    // way ends the climb.
    if (Visible() && Parent())
        Parent()->InvalidateRect(local.Intersect(ClientRect()).Translated(Left(), Top()));
}

void TWinControl::InvalidateRects(std::span<const gfx::Rect> local)
{
    for (const gfx::Rect& rect : local)
        InvalidateRect(rect);
}

void TWinControl::Invalidate()
{
    // Two marks with different lives: PreparePaint clears the first, while the second stays until
    // LookPainted is called.
    m_invalidated = true;
    m_lookMayHaveChanged = true;
    AskForPrepaint();
}

void TWinControl::AlignControls()
{
    for (TControl* c : m_controls) {
        if (c->Align() == TAlign::alClient)
            c->SetBounds(0, 0, Width(), Height());
    }
}

void TWinControl::BoundsChanged(gfx::Rect old)
{
    // A mere move needs no realigning, because children are placed relative to this control's
    // corner.
    if (old.w != Width() || old.h != Height())
        AlignControls();
}

void TWinControl::PointerDown(desktop::MouseButton button, gfx::Point p, unsigned mods, int clicks)
{
    TMouseButton mb = ToMouseButton(button);
    TShiftState shift = ShiftFromMods(mods) | (clicks >= 2 ? TShiftState { ssDouble } : TShiftState { 0 });
    if (TControl* control = ControlAt(p)) {
        TForm* form = ParentForm();
        // A left press on such a control starts a drag instead, and its MouseDown is not called.
        if (control->DragMode() == TDragMode::dmAutomatic && mb == TMouseButton::mbLeft && form) {
            form->BeginDrag(*control);
            return;
        }
        control->MouseDown(mb, shift, p.x - control->Left(), p.y - control->Top());
        return;
    }
    MouseDownOnSelf(mb, shift, p.x, p.y);
}

void TWinControl::MouseDownOnSelf(TMouseButton button, TShiftState shift, int x, int y)
{
    MouseDown(button, shift, x, y);
}

void TWinControl::KeyDown(const desktop::InputEvent& event)
{
    std::uint16_t key = event.key;
    TShiftState shift = ShiftFromMods(event.mods);
    // The handler gets the key by reference: it may replace it, or set it to 0 to keep
    // HandleKeyDown from running.
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key != 0)
        HandleKeyDown(key, shift);
}

void TWinControl::PaintRects(gfx::Canvas& canvas, std::span<const gfx::Rect> rects)
{
    PaintControls(canvas, rects);
}

void TWinControl::PaintControls(gfx::Canvas& canvas, std::span<const gfx::Rect> rects)
{
    // A control whose painting fails (a picture that cannot be decoded) must not keep the
    // controls above it, or the other rectangles, from being drawn: its failure is passed on
    // after all are painted.
    desktop::FirstFailure failure;
    const bool reference = m_desktop.PaintingReference();
    // Must come before the loop, as both list steps read what is filed here; once serves all the
    // rectangles.
    FileControlsToPaint();
    // Rectangle by rectangle, each with the controls under it bottom up: a rectangle that
    // overlaps an earlier one paints the controls there over its own fill again, as a paint of
    // that rectangle alone would.
    for (const gfx::Rect& rect : rects) {
        gfx::Canvas area = canvas.Sub({}, rect);
        m_paintList.clear();
        const bool covered = reference ? ListEveryControlIn(rect) : ListControlsToPaint(rect);
        // The colour may be left out only when one child hides the whole rectangle; otherwise old
        // pixels would show through the gaps.
        if (!covered)
            area.FillRect(rect, ColorToRgb(Color()));
        // The list runs top down, so walking it backwards paints the lowest control first.
        for (auto it = m_paintList.rbegin(); it != m_paintList.rend(); ++it) {
            TControl* c = *it;
            gfx::Canvas sub = area.Sub({ c->Left(), c->Top() }, c->ClientRect());
            if (c->IsWindowed()) {
                // The child gets only its share, in its own coordinates: {50, 40, 30, 30} over a
                // 100x100 child at (60, 20) becomes {0, 20, 20, 30}.
                const gfx::Rect part = rect.Translated(-c->Left(), -c->Top()).Intersect(c->ClientRect());
                failure.Run([&] { static_cast<TWinControl*>(c)->PaintRects(sub, { &part, 1 }); });
            } else {
                failure.Run([&] { c->Paint(sub); });
            }
        }
    }
    failure.Rethrow();
}

bool TWinControl::ListEveryControlIn(gfx::Rect clip)
{
    // Walks from the last entry so that the list comes out top down, as PaintControls expects.
    for (std::size_t i = m_paintEntries.size(); i-- > 0;) {
        if (m_paintBounds[i].Intersects(clip))
            m_paintList.push_back(m_paintEntries[i].control);
    }
    return false;
}

void TWinControl::FileControlsToPaint()
{
    m_paintEntries.clear();
    m_paintBounds.clear();
    // The windowless controls first, then the windowed ones above them.
    for (const bool windowed : { false, true }) {
        for (TControl* c : m_controls) {
            if (c->IsWindowed() != windowed || !c->Visible())
                continue;
            // Entry and bounds are added in step, because the grid's index is used for both
            // vectors.
            m_paintEntries.push_back({ c->OpaqueRect().Translated(c->Left(), c->Top()), c });
            m_paintBounds.push_back(c->BoundsRect());
        }
    }
    m_paintGrid.Build(m_paintBounds, ClientRect());
}

bool TWinControl::ListControlsToPaint(gfx::Rect clip)
{
    // Top down: collect the controls that meet the area, down to one that hides all beneath it.
    bool covered = false;
    m_paintGrid.ForEachMeeting(clip, [&](std::uint32_t i) {
        m_paintList.push_back(m_paintEntries[i].control);
        // One control must hide the clip alone: two opaque halves side by side do not count, and
        // what lies beneath them is painted too. The bounds are tested as well because a child's
        // painting is clipped to its own area, whatever its opaque rectangle says.
        covered = m_paintBounds[i].Contains(clip) && m_paintEntries[i].opaque.Contains(clip);
        return !covered;
    });
    return covered;
}
}
