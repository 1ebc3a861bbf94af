/*
 * Listens for root window property changes on its own X connection, opened by the constructor,
 * drained by Changed and closed by the destructor.
 */
#include "desktop/x11_work_area_watch.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace desktop {

X11WorkAreaWatch::X11WorkAreaWatch()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("cannot connect to the X display to follow the work area");
    m_display = display;
    m_root = DefaultRootWindow(display);
    m_workAreaAtom = XInternAtom(display, "_NET_WORKAREA", False);
    XSelectInput(display, m_root, PropertyChangeMask);
    // XSelectInput only queues its request; unflushed, it would miss changes made before the first
    // Changed call.
    XFlush(display);
}

X11WorkAreaWatch::~X11WorkAreaWatch()
{
    XCloseDisplay(static_cast<Display*>(m_display));
}

bool X11WorkAreaWatch::Changed()
{
    auto* display = static_cast<Display*>(m_display);
    bool changed = false;
    // Empties the whole queue, so several announcements give one true.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        changed = changed || (event.type == PropertyNotify && event.xproperty.atom == m_workAreaAtom);
    }
    return changed;
}

}
