#pragma once

namespace desktop {

// Tells when the desktop's work area changes, from the X server's notices of property changes on
// the root window (_NET_WORKAREA), so that the work area is read again only then: reading it is a
// round trip to the server, and the game window asks for it on every layout. It listens on a
// connection of its own, which it reads only when asked.
class X11WorkAreaWatch {
public:
    // Connects to the display named by $DISPLAY, as SDL did; throws std::runtime_error when it
    // cannot.
    X11WorkAreaWatch();
    ~X11WorkAreaWatch();

    X11WorkAreaWatch(const X11WorkAreaWatch&) = delete;
    X11WorkAreaWatch& operator=(const X11WorkAreaWatch&) = delete;

    // Whether the work area was announced to change since the last call. Never waits.
    bool Changed();

private:
    void* m_display { nullptr }; // Display*
    unsigned long m_root { 0 };
    unsigned long m_workAreaAtom { 0 };
};

}
