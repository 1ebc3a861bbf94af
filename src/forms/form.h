#pragma once

#include "forms/win_control.h"

#include <memory>

namespace desktop {
class Window;
}

namespace forms {

class TApplication;
class FormWindow;

// A window with controls: the one control with a window of the window system. It paints its
// controls, routes the mouse to them, keeps which of them has the keyboard focus and hands it the
// keys. A form aligned to the client area (`alClient`) is aligned to the desktop work area:
// whenever it lays out its controls while it is being shown or is visible, it fits itself to the
// work area.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TApplication& Application() const { return m_application; }
    desktop::Window& Handle() const;

    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style) { m_borderStyle = style; }
    TWindowState WindowState() const { return m_windowState; }
    void SetWindowState(TWindowState state) { m_windowState = state; }
    void SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }

    TNotifyEvent OnShow;

    // Shows the form: the first time, its OnShow handler runs first; then it comes up on screen
    // and its first focusable control gets the focus.
    void Show();
    // Closing the main form ends the program; another form is hidden.
    void Close();

    // The control that has, or last had, the focus on this form (none: the form itself).
    TWinControl* ActiveControl() const { return m_activeControl; }
    // The active control, or the form itself when there is none.
    TWinControl& FocusedControl() const;
    // Makes `control` (this form or one of its controls) the one with the focus on the form, and
    // gives the form's window the keyboard focus.
    void FocusControl(TWinControl& control);
    // Gives the focus to the active control, or to the first control in tab order that can
    // take it and has a tab stop.
    void Activate();
    // Moves the focus from `current` to the next (or previous) control of `list` that can take
    // the focus, wrapping around.
    void SelectNext(const std::vector<TWinControl*>& list, TWinControl* current, bool forward, bool checkTabStop);

    void Realign() override;
    void SetBounds(int left, int top, int width, int height) override;
    void InvalidateRect(gfx::Rect local) override;
    void InvalidateRects(std::span<const gfx::Rect> local) override;
    // The window system moved or sized the form's window: the form takes on that place, so that
    // its next layout compares the work area with where the window really is.
    void WindowMoved(gfx::Rect place);

    // The automatic drag of a control: the mouse is captured and shows the no-drop cursor until
    // a button is released, Esc is pressed or the capture is lost. Nothing is ever dropped.
    void BeginDrag(TControl& control);
    void EndDrag();
    TControl* DragControl() const { return m_dragControl; }

    // The control (this form or one of its controls) that gets all mouse input until it is
    // released, wherever the pointer is; nullptr releases it. The control that had it before is
    // told it lost it, as it is when the window system takes it away.
    void SetMouseCapture(TWinControl* control);
    TWinControl* MouseCapture() const { return m_mouseCapture; }

    // Calls `control`'s PreparePaint before the next paint.
    void PrepaintBeforeNextPaint(TWinControl& control);
    // A control leaves the form (or goes): the form forgets it, and every control inside it, as
    // the one with the focus, the mouse, the drag or a paint to prepare.
    void ForgetControl(TControl& control);

    // What the form's window receives.
    void WindowMouseDown(desktop::MouseButton button, gfx::Point p, unsigned mods, int clicks);
    void WindowMouseUp(desktop::MouseButton button, gfx::Point p, unsigned mods);
    void WindowMouseMove(gfx::Point p, unsigned mods);
    void WindowKey(const desktop::InputEvent& event);
    void WindowCaptureLost();
    void PreparePaints();

    void PointerUp(desktop::MouseButton button, gfx::Point p, unsigned mods) override;
    void PointerMove(gfx::Point p, unsigned mods) override;
    void CaptureLost() override { EndDrag(); }
    // A form shows no focus of its own.
    void FocusChanged(bool) override { }

protected:
    void VisibleChanged() override;
    void EnabledChanged() override;

private:
    // Sees every key-down of the form's focused control first; true when it took the key.
    bool PreviewKeyDown(const desktop::InputEvent& event);
    bool DialogKey(const desktop::InputEvent& event);
    // The control that takes mouse input at `p` (the form's coordinates), and `p` in its own.
    TWinControl& MouseTargetAt(gfx::Point& p);

    TApplication& m_application;
    std::unique_ptr<FormWindow> m_window;
    TBorderStyle m_borderStyle { TBorderStyle::bsSizeable };
    TWindowState m_windowState { TWindowState::wsNormal };
    TWinControl* m_activeControl { nullptr };
    TWinControl* m_mouseCapture { nullptr };
    TControl* m_dragControl { nullptr };
    std::vector<TWinControl*> m_prepaint; // controls whose PreparePaint runs before the next paint
    bool m_showing { false };
    bool m_shownOnce { false };
    bool m_aligning { false };
    // A work area the window could not grow to (no pixels for it); not asked for again.
    gfx::Rect m_refusedArea {};
};

}
