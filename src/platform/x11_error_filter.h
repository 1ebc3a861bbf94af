#pragma once

struct SDL_Window;
struct _XDisplay;

namespace desktop {

// SDL wakes its own event wait by sending the program's window a client message over a second X
// connection, and does so whenever an X event that arrives during the wait becomes an SDL event.
// The press or key that ends the game is such an event, so the last wake-up is often still
// unprocessed when the program destroys its window on the main connection, and the X server may
// take the destruction first: the wake-up then fails with BadWindow. Nothing reads that second
// connection until SDL_Quit closes it, after SDL has put back the error handler it found when it
// started; if that is Xlib's default handler, the process ends there with exit code 1.
//
// InstallX11ErrorFilter puts a handler in place before SDL starts, so that SDL keeps it and puts
// it back on the way out. It ignores exactly the error above, BadWindow from SendEvent to a window
// that the program has said it destroyed, and passes every other error on to Xlib's handler.
void InstallX11ErrorFilter();

// Call just before destroying `window`: messages that are still on their way to its X window may
// fail from then on. Does nothing for a window of another window system.
void ForgiveLateMessagesTo(SDL_Window* window);

// The program's window, which another program may destroy at any time (xdotool windowclose, a
// crashing window manager): every request about it then fails with BadWindow or BadDrawable, on
// any of the program's connections. The filter takes those errors as news that the window is gone
// rather than as faults.
void WatchForLossOf(unsigned long window);
// Whether the watched window was found destroyed by someone else.
bool WatchedWindowLost();

// Errors on `display` (the presenter's own connection) are counted instead of ending the process:
// its owner checks the count after the requests that may fail.
void CountErrorsOf(_XDisplay* display);
unsigned long CountedErrors();

}
