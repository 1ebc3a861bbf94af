#include "platform/x11_input_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <poll.h>

namespace desktop {

X11InputWait::X11InputWait(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        throw std::runtime_error("the game's window is not an X11 window");
    m_display = info.info.x11.display;
}

X11InputWait::Woken X11InputWait::Wait(std::int64_t timeoutMs, int otherFd, int wakeFd)
{
    Display* display = static_cast<Display*>(m_display);
    Woken woken;
    // Events a request's reply brought along wait in Xlib's queue, not on the socket.
    if (XEventsQueued(display, QueuedAlready) > 0) {
        woken.display = true;
        return woken;
    }
    // Xlib's flush also reads the socket, a system call; SDL flushes its own requests nearly
    // always, so only requests made since the last flush here are sent.
    if (XNextRequest(display) != m_nextRequestAtFlush) {
        XFlush(display);
        m_nextRequestAtFlush = XNextRequest(display);
    }
    pollfd fds[3] = { { ConnectionNumber(display), POLLIN, 0 }, { wakeFd, POLLIN, 0 }, { otherFd, POLLIN, 0 } };
    const nfds_t count = otherFd >= 0 ? 3 : 2;
    const int timeout = timeoutMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeoutMs, INT_MAX));
    if (poll(fds, count, timeout) <= 0)
        return woken;
    // A hang-up or an error on a connection counts as something to read: reading it finds out.
    woken.display = fds[0].revents != 0;
    woken.wake = fds[1].revents != 0;
    woken.other = count == 3 && fds[2].revents != 0;
    return woken;
}

}
