#pragma once

#include <string>

namespace desktop {

// What the window manager is told about the game's X11 window, and what it says of it, beyond what
// SDL covers: the window's legacy title, its leaving the full-screen state, and whether it keeps
// the window maximised. It talks on the connection of the one who made it (the presenter's), to
// the window it was last attached to.
class X11WindowManagerState {
public:
    X11WindowManagerState() = default;
    // On the X connection `display` (a Display*), with no window yet.
    explicit X11WindowManagerState(void* display)
        : m_display(display)
    {
    }

    // Speaks of `window` from now on.
    void Attach(unsigned long window) { m_window = window; }

    // Sets the window's WM_NAME so that programs that read only that property show `title`
    // (UTF-8) right: as Latin-1 text where it fits, as compound text otherwise.
    void SetLegacyTitle(const std::string& title);
    // Asks the window manager to take the window out of the full-screen state.
    void LeaveFullScreen();
    // Whether the window manager keeps the window maximised both ways (its _NET_WM_STATE says
    // so); a round trip to the server.
    bool MaximisedByWindowManager();

private:
    void* m_display { nullptr }; // Display*
    unsigned long m_window { 0 };
};

}
