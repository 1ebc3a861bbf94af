#pragma once

#include "gfx/rect.h"

// Xlib's display type, declared here so that only the x11_*.cpp files include Xlib's headers.
struct _XDisplay;

namespace desktop {

// Reads the primary monitor's work area from the X server (a few round trips): the root window's
// _NET_WORKAREA for the current desktop, cut to the primary monitor that RandR reports. Pass
// `withMonitors` only when the server speaks RandR 1.5; without it the whole screen is one
// monitor.
gfx::Rect ReadPrimaryWorkArea(_XDisplay* display, bool withMonitors);

}
