#include "forms/form.h"

#include "desktop/desktop.h"
#include "forms/application.h"
#include "forms/button.h"
#include "forms/form_window.h"

#include <algorithm>
#include <new>

namespace forms {

namespace {

bool IsArrowKey(std::uint16_t key)
{
    return key == desktop::Key::Left || key == desktop::Key::Up || key == desktop::Key::Right || key == desktop::Key::Down;
}

bool IsNavigationKey(std::uint16_t key)
{
    return key == desktop::Key::Tab || IsArrowKey(key) || key == desktop::Key::Return || key == desktop::Key::Escape;
}

}

TForm::TForm(TComponent* owner)
    : TWinControl(owner)
    , m_application(ApplicationOf(owner))
    , m_window(std::make_unique<FormWindow>(GetDesktop(), *this))
{
    SetVisible(false);
    SetColor(clBtnFace);
}

TForm::~TForm()
{
    // The controls go before the form's window does.
    DestroyComponents();
}

desktop::Window& TForm::Handle() const
{
    return *m_window;
}

void TForm::VisibleChanged()
{
    m_window->SetVisible(Visible());
}

void TForm::EnabledChanged()
{
    m_window->SetEnabled(Enabled());
}

TWinControl& TForm::FocusedControl() const
{
    return m_activeControl ? *m_activeControl : const_cast<TForm&>(*this);
}

void TForm::FocusControl(TWinControl& control)
{
    TWinControl* active = &control == this ? nullptr : &control;
    if (!m_window->HasFocus()) {
        // The window's focus comes with the control's (FormWindow::OnFocusChanged).
        m_activeControl = active;
        m_window->SetFocus();
        return;
    }
    if (active == m_activeControl)
        return;
    TWinControl& old = FocusedControl();
    m_activeControl = active;
    old.FocusChanged(false);
    // Unless the control that lost the focus gave it to another one meanwhile.
    if (&FocusedControl() == &control)
        control.FocusChanged(true);
}

void TForm::Show()
{
    if (m_shownOnce) {
        SetVisible(true);
        return;
    }
    m_shownOnce = true;
    m_showing = true;
    if (OnShow) {
        try {
            OnShow(this);
        } catch (...) {
            // The showing goes on after the failure is reported.
            m_application.HandleException(std::current_exception());
        }
    }
    Realign();
    SetVisible(true);
    m_showing = false;
    Activate();
}

void TForm::Close()
{
    if (m_application.MainForm() == this)
        m_application.Terminate();
    else
        SetVisible(false);
}

void TForm::Activate()
{
    if (m_activeControl && m_activeControl->CanFocus()) {
        m_activeControl->SetFocus();
        return;
    }
    for (TWinControl* c : TabList()) {
        if (c->CanFocus() && c->TabStop()) {
            c->SetFocus();
            return;
        }
    }
}

void TForm::SelectNext(const std::vector<TWinControl*>& list, TWinControl* current, bool forward, bool checkTabStop)
{
    if (list.empty())
        return;
    auto at = std::find(list.begin(), list.end(), current);
    std::size_t start = at == list.end() ? (forward ? list.size() - 1 : 0) : static_cast<std::size_t>(at - list.begin());
    std::size_t n = list.size();
    for (std::size_t step = 1; step <= n; ++step) {
        std::size_t i = forward ? (start + step) % n : (start + n - step % n) % n;
        TWinControl* c = list[i];
        if (c != current && c->CanFocus() && (!checkTabStop || c->TabStop())) {
            c->SetFocus();
            return;
        }
    }
}

void TForm::Realign()
{
    if (m_aligning)
        return;
    m_aligning = true;
    if (Align() == TAlign::alClient && (m_showing || Visible())) {
        gfx::Rect area = GetDesktop().WorkArea();
        if (area != BoundsRect() && area != m_refusedArea) {
            try {
                SetBounds(area.x, area.y, area.w, area.h);
            } catch (const std::bad_alloc&) {
                // Reported once; the form goes on at the size it has.
                m_refusedArea = area;
                m_aligning = false;
                throw;
            }
        }
    }
    m_aligning = false;
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    const gfx::Rect old = BoundsRect();
    TWinControl::SetBounds(left, top, width, height);
    try {
        m_window->SetBounds(BoundsRect());
    } catch (...) {
        // The window stayed where it was (its pixels could not grow, say), and so does the form.
        TWinControl::SetBounds(old.x, old.y, old.w, old.h);
        throw;
    }
}

void TForm::InvalidateRect(gfx::Rect local)
{
    m_window->Invalidate(local);
}

void TForm::InvalidateRects(std::span<const gfx::Rect> local)
{
    m_window->Invalidate(local);
}

void TForm::WindowMoved(gfx::Rect place)
{
    // A new size lays the controls out again, and with them the form itself, which then fits
    // itself back at once; a move alone waits for the next layout.
    SetBounds(place.x, place.y, place.w, place.h);
}

void TForm::BeginDrag(TControl& control)
{
    m_dragControl = &control;
    SetMouseCapture(this);
    GetDesktop().SetCursor(desktop::CursorShape::NoDrop);
}

void TForm::EndDrag()
{
    if (!m_dragControl)
        return;
    m_dragControl = nullptr;
    GetDesktop().SetCursor(desktop::CursorShape::Arrow);
    if (m_mouseCapture == this)
        SetMouseCapture(nullptr);
}

void TForm::SetMouseCapture(TWinControl* control)
{
    if (control == m_mouseCapture)
        return;
    TWinControl* old = m_mouseCapture;
    m_mouseCapture = control;
    if (control)
        GetDesktop().SetCapture(m_window.get());
    else if (GetDesktop().Capture() == m_window.get())
        GetDesktop().ReleaseCapture();
    if (old)
        old->CaptureLost();
}

void TForm::WindowCaptureLost()
{
    TWinControl* old = m_mouseCapture;
    m_mouseCapture = nullptr;
    if (old)
        old->CaptureLost();
}

void TForm::PrepaintBeforeNextPaint(TWinControl& control)
{
    if (m_prepaint.empty())
        m_window->RequestPrepaint();
    m_prepaint.push_back(&control);
}

void TForm::PreparePaints()
{
    // A control's layout may move others, which ask again: the window is then asked again too.
    std::vector<TWinControl*> controls;
    controls.swap(m_prepaint);
    for (TWinControl* control : controls)
        control->PreparePaint();
}

void TForm::ForgetControl(TControl& control)
{
    auto inside = [&control](const TControl* c) {
        for (; c; c = c->Parent()) {
            if (c == &control)
                return true;
        }
        return false;
    };
    if (inside(m_activeControl))
        m_activeControl = nullptr;
    if (inside(m_mouseCapture)) {
        m_mouseCapture = nullptr;
        if (GetDesktop().Capture() == m_window.get())
            GetDesktop().ReleaseCapture();
    }
    if (inside(m_dragControl))
        EndDrag();
    std::erase_if(m_prepaint, inside);
}

TWinControl& TForm::MouseTargetAt(gfx::Point& p)
{
    if (m_mouseCapture) {
        const gfx::Point origin = m_mouseCapture->FormOrigin();
        p = { p.x - origin.x, p.y - origin.y };
        return *m_mouseCapture;
    }
    return MouseTarget(p);
}

void TForm::WindowMouseDown(desktop::MouseButton button, gfx::Point p, unsigned mods, int clicks)
{
    // While a drag holds the mouse, every press belongs to the drag and does nothing: neither
    // the control under the pointer nor the form sees it. Only a release or Esc ends the drag.
    if (m_dragControl)
        return;
    MouseTargetAt(p).PointerDown(button, p, mods, clicks);
}

void TForm::WindowMouseUp(desktop::MouseButton button, gfx::Point p, unsigned mods)
{
    MouseTargetAt(p).PointerUp(button, p, mods);
}

void TForm::WindowMouseMove(gfx::Point p, unsigned mods)
{
    MouseTargetAt(p).PointerMove(p, mods);
}

void TForm::PointerUp(desktop::MouseButton button, gfx::Point, unsigned)
{
    if (m_dragControl && button != desktop::MouseButton::Middle)
        EndDrag();
}

void TForm::PointerMove(gfx::Point, unsigned)
{
    // No control accepts a dragged control, so the cursor says so wherever the pointer is.
    if (m_dragControl)
        GetDesktop().SetCursor(desktop::CursorShape::NoDrop);
}

void TForm::WindowKey(const desktop::InputEvent& event)
{
    // A focused control that was hidden or disabled takes no keys, nor does the form for it.
    TWinControl& target = FocusedControl();
    if (!target.CanFocus())
        return;
    switch (event.kind) {
    case desktop::InputEvent::Kind::KeyDown:
        if (!PreviewKeyDown(event))
            target.KeyDown(event);
        break;
    case desktop::InputEvent::Kind::KeyUp:
        target.KeyUp(event);
        break;
    default:
        target.TextInput(event.text);
        break;
    }
}

bool TForm::PreviewKeyDown(const desktop::InputEvent& event)
{
    if (m_dragControl) {
        // The drag takes every key first: Esc ends it, other keys go straight to the focused
        // control, without the dialog keys.
        if (event.key == desktop::Key::Escape) {
            EndDrag();
            return true;
        }
        return false;
    }
    return DialogKey(event);
}

bool TForm::DialogKey(const desktop::InputEvent& event)
{
    TWinControl* focused = m_activeControl;
    std::uint16_t key = event.key;
    if (!IsNavigationKey(key) || (focused && focused->WantsKey(key)))
        return false;
    bool shift = event.mods & desktop::ModShift;
    bool ctrl = event.mods & desktop::ModCtrl;
    bool alt = event.mods & desktop::ModAlt;
    if (key == desktop::Key::Tab) {
        if (ctrl)
            return false;
        SelectNext(TabList(), focused, !shift, true);
        return true;
    }
    if (IsArrowKey(key)) {
        if (alt)
            return false;
        TWinControl* parent = focused ? focused->Parent() : this;
        bool forward = key == desktop::Key::Right || key == desktop::Key::Down;
        SelectNext(parent ? parent->TabList() : TabList(), focused, forward, false);
        return true;
    }
    if (key == desktop::Key::Return && !shift && !ctrl && !alt) {
        // The focused push button clicks; there is no default button to fall back on.
        if (auto* button = dynamic_cast<TButton*>(focused)) {
            button->Click();
            return true;
        }
    }
    // Esc would click a cancel button; the program's forms have none.
    return false;
}

}
