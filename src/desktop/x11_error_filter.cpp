#include "desktop/x11_error_filter.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace desktop {

namespace {

// Xlib takes a plain function as its error handler, so the handler it replaces must be kept
// where that function can reach it.
XErrorHandler previousHandler = nullptr;

int FilterStaleWakeups(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}

void IgnoreStaleWakeupErrors()
{
    XErrorHandler previous = XSetErrorHandler(FilterStaleWakeups);
    if (previous != FilterStaleWakeups)
        previousHandler = previous;
}

}
