/*
 * Subscribes to root window events on a private X connection, then reduces whatever has arrived to
 * a single yes or no in Changed(). The constructor selects the events and notes what RandR offers.
 * Read() and ReadSettings() query the server over that same connection, so the display must
 * outlive every call and is closed only in the destructor.
 */
#include "platform/x11_work_area_watch.h"

#include "platform/x11_desktop_geometry.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <poll.h>
#include <stdexcept>

namespace desktop {

X11WorkAreaWatch::X11WorkAreaWatch()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("cannot connect to the X display to follow the work area");
    m_display = display;
    Window root = DefaultRootWindow(display);
    m_workAreaAtom = XInternAtom(display, "_NET_WORKAREA", False);
    m_currentDesktopAtom = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    m_resourcesAtom = XA_RESOURCE_MANAGER;
    XSelectInput(display, root, PropertyChangeMask);

    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // The version decides whether monitors can be asked for: 1.4 leaves the flag false, 1.5 and
    // 2.0 set it.
    if (XRRQueryExtension(display, &m_randrEventBase, &errorBase) && XRRQueryVersion(display, &major, &minor)) {
        m_hasMonitors = major > 1 || (major == 1 && minor >= 5);
        XRRSelectInput(display, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    } else {
        // The first query may already have stored a base when the version query fails, so it is
        // put back to -1.
        m_randrEventBase = -1;
    }
    // The selections may still sit in Xlib's output buffer, and Changed() can return after its
    // poll without sending them.
    XFlush(display);
}

X11WorkAreaWatch::~X11WorkAreaWatch()
{
    XCloseDisplay(static_cast<Display*>(m_display));
}

bool X11WorkAreaWatch::Changed()
{
    auto* display = static_cast<Display*>(m_display);
    // Asking Xlib for pending events reads the socket every time; most of the time nothing has
    // come, and a poll with no timeout says so for less.
    if (XEventsQueued(display, QueuedAlready) == 0) {
        // The queue was checked first because events Xlib has already taken off the socket are
        // invisible to poll.
        pollfd socket { ConnectionNumber(display), POLLIN, 0 };
        if (poll(&socket, 1, 0) <= 0)
            return false;
    }
    bool changed = false;
    // Draining the whole queue turns a burst of notices into one true.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == PropertyNotify) {
            Atom atom = event.xproperty.atom;
            changed = changed || atom == m_workAreaAtom || atom == m_currentDesktopAtom || atom == m_resourcesAtom;
        } else if (m_randrEventBase >= 0
            && (event.type == m_randrEventBase + RRScreenChangeNotify || event.type == m_randrEventBase + RRNotify)) {
            // Keeps Xlib's idea of the screen's size up to date.
            XRRUpdateConfiguration(&event);
            changed = true;
        }
    }
    return changed;
}

int X11WorkAreaWatch::Fd() const
{
    return ConnectionNumber(static_cast<Display*>(m_display));
}

gfx::Rect X11WorkAreaWatch::Read()
{
    return ReadPrimaryWorkArea(static_cast<Display*>(m_display), m_hasMonitors);
}

DesktopSettings X11WorkAreaWatch::ReadSettings()
{
    return ReadDesktopSettings(m_display);
}

}
