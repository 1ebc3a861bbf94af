#include "platform/x11_error_filter.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace desktop {

namespace {

// Xlib takes a plain function as its error handler, so what it needs must be kept where that
// function can reach it.
XErrorHandler previousHandler = nullptr;
// The program has one native window at a time; this is the last one it destroyed.
XID destroyedWindow = None;
XID watchedWindow = None;
bool watchedWindowLost = false;
Display* countedDisplay = nullptr;
unsigned long countedErrors = 0;

int FilterLateMessages(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent && destroyedWindow != None
        && error->resourceid == destroyedWindow)
        return 0;
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) && watchedWindow != None
        && error->resourceid == watchedWindow) {
        watchedWindowLost = true;
        if (display == countedDisplay)
            ++countedErrors;
        return 0;
    }
    if (display == countedDisplay && countedDisplay) {
        ++countedErrors;
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

}

void InstallX11ErrorFilter()
{
    XErrorHandler previous = XSetErrorHandler(FilterLateMessages);
    if (previous != FilterLateMessages)
        previousHandler = previous;
}

void ForgiveLateMessagesTo(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        destroyedWindow = info.info.x11.window;
}

void WatchForLossOf(unsigned long window)
{
    watchedWindow = window;
    watchedWindowLost = false;
}

bool WatchedWindowLost()
{
    return watchedWindowLost;
}

void CountErrorsOf(_XDisplay* display)
{
    countedDisplay = display;
}

unsigned long CountedErrors()
{
    return countedErrors;
}

}
