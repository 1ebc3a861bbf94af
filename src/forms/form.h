#pragma once

#include "forms/win_control.h"

namespace forms {

class TApplication;

// A top-level window with controls. A form aligned to the client area (`alClient`) is aligned
// to the desktop work area: whenever it lays out its controls while it is being shown or is
// visible, it fits itself to the work area.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TApplication& Application() const { return m_application; }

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

    // The control that has, or last had, the focus on this form.
    TWinControl* ActiveControl() const { return m_activeControl; }
    void ControlFocused(TWinControl* control) { m_activeControl = control; }
    // Gives the focus to the active control, or to the first control in tab order that can
    // take it and has a tab stop.
    void Activate();
    // Moves the focus from `current` to the next (or previous) control of `list` that can take
    // the focus, wrapping around.
    void SelectNext(const std::vector<TWinControl*>& list, TWinControl* current, bool forward, bool checkTabStop);

    void Realign() override;
    // The window system moved or sized the form's window: the form takes on that place, so that
    // its next layout compares the work area with where the window really is.
    void WindowMoved(gfx::Rect place);

    // The automatic drag of a control: the mouse is captured and shows the no-drop cursor until
    // a button is released, Esc is pressed or the capture is lost. Nothing is ever dropped.
    void BeginDrag(TControl& control);
    void EndDrag();
    TControl* DragControl() const { return m_dragControl; }

    // Sees every key-down of the form's focused control first; true when it took the key.
    bool PreviewKeyDown(const desktop::InputEvent& event);

    void WindowMouseUp(desktop::MouseButton button, gfx::Point p, unsigned mods) override;
    void WindowMouseMove(gfx::Point p, unsigned mods) override;
    void CaptureLost() override;

protected:
    void VisibleChanged() override;

private:
    bool DialogKey(const desktop::InputEvent& event);

    TApplication& m_application;
    TBorderStyle m_borderStyle { TBorderStyle::bsSizeable };
    TWindowState m_windowState { TWindowState::wsNormal };
    TWinControl* m_activeControl { nullptr };
    TControl* m_dragControl { nullptr };
    bool m_showing { false };
    bool m_shownOnce { false };
    bool m_aligning { false };
    // A work area the window could not grow to (no pixels for it); not asked for again.
    gfx::Rect m_refusedArea {};
};

}
