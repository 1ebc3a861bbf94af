#pragma once

namespace desktop {

// SDL wakes a thread that waits for events by sending its window a client message over a second
// X connection. When the program closes its window right after such a wake-up, the server may
// handle the window's destruction first, and the late message then fails with BadWindow; Xlib's
// default handler would end the process with exit code 1 for it. This installs an X error handler
// that ignores exactly that error (BadWindow from SendEvent) and passes every other one on.
// Call it after SDL's X11 video driver has started.
void IgnoreStaleWakeupErrors();

}
