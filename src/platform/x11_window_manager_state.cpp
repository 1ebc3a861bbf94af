#include "platform/x11_window_manager_state.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace desktop {

namespace {

Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}

}

void X11WindowManagerState::SetLegacyTitle(const std::string& title)
{
    Display* display = AsDisplay(m_display);
    char* text = const_cast<char*>(title.c_str());
    XTextProperty property {};
    // XStdICCTextStyle: a STRING of Latin-1 where every character fits, COMPOUND_TEXT otherwise.
    if (Xutf8TextListToTextProperty(display, &text, 1, XStdICCTextStyle, &property) < Success)
        return; // _NET_WM_NAME still names the window for every current reader
    XSetWMName(display, m_window, &property);
    XFree(property.value);
    XFlush(display);
}

void X11WindowManagerState::LeaveFullScreen()
{
    Display* display = AsDisplay(m_display);
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(display, m_window, &attributes))
        return;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 0; // remove
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1; // asked by an application
    XSendEvent(display, attributes.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

namespace {

// Whether a window manager that speaks the desktop's window-manager protocol runs: it names its
// check window on the root window.
bool WindowManagerRuns(Display* display)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &remaining, &data)
            == Success
        && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return named;
}

}

bool X11WindowManagerState::MaximisedByWindowManager()
{
    Display* display = AsDisplay(m_display);
    // SDL writes the maximised state into the window's _NET_WM_STATE itself, as a wish for the
    // window manager; without one it stays there and means nothing.
    if (!WindowManagerRuns(display))
        return false;
    const Atom vertical = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    const Atom horizontal = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool hasVertical = false;
    bool hasHorizontal = false;
    if (XGetWindowProperty(display, m_window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
            &format, &count, &remaining, &data)
            == Success
        && type == XA_ATOM && format == 32 && data) {
        const long* atoms = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            hasVertical = hasVertical || static_cast<Atom>(atoms[i]) == vertical;
            hasHorizontal = hasHorizontal || static_cast<Atom>(atoms[i]) == horizontal;
        }
    }
    if (data)
        XFree(data);
    return hasVertical && hasHorizontal;
}

}
