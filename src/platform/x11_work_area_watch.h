#pragma once

#include "gfx/rect.h"
#include "platform/x11_desktop_scale.h"

namespace desktop {

// Knows the primary monitor's work area on X11 and tells when it changes: from the X server's
// notices of property changes on the root window (_NET_WORKAREA, _NET_CURRENT_DESKTOP) and of
// RandR screen changes (monitors added, removed, moved, or a new primary), so that the work area
// is read again only then: reading it is a round trip to the server, and the game window asks
// for it on every layout. It listens on a connection of its own, which it reads only when the
// connection's socket has something to read.
class X11WorkAreaWatch {
public:
    // Connects to the display named by $DISPLAY, as SDL did; throws std::runtime_error when it
    // cannot.
    X11WorkAreaWatch();
    ~X11WorkAreaWatch();

    X11WorkAreaWatch(const X11WorkAreaWatch&) = delete;
    X11WorkAreaWatch& operator=(const X11WorkAreaWatch&) = delete;

    // Whether a change was announced since the last call. Never waits.
    bool Changed();
    // The connection's socket, readable when the server sent something.
    int Fd() const;
    // The primary monitor's work area, read from the server now.
    gfx::Rect Read();
    // The desktop's scale and cursor size (from the X resources), read from the server now. A
    // change of the resources counts as a change for Changed().
    DesktopSettings ReadSettings();

private:
    void* m_display { nullptr }; // Display*
    unsigned long m_workAreaAtom { 0 };
    unsigned long m_currentDesktopAtom { 0 };
    unsigned long m_resourcesAtom { 0 };
    bool m_hasMonitors { false }; // the server speaks RandR 1.5
    int m_randrEventBase { -1 };  // -1 without RandR
};

}
