#include "platform/wayland_input_wait.h"

#include <SDL_syswm.h>
#include <wayland-client-core.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <stdexcept>

#include <poll.h>

namespace desktop {

WaylandInputWait::WaylandInputWait(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        throw std::runtime_error("the game's window is not a Wayland window");
    m_display = info.info.wl.display;
}

NativeInputWait::Woken WaylandInputWait::Wait(std::int64_t timeoutMs, int otherFd, int wakeFd)
{
    wl_display* display = static_cast<wl_display*>(m_display);
    Woken woken;
    // Refused while SDL's queue holds events read already: SDL is to dispatch them first.
    if (wl_display_prepare_read(display) != 0) {
        woken.display = true;
        return woken;
    }
    // What could not be sent now (the socket is full) makes the connection writable later.
    short displayEvents = POLLIN;
    if (wl_display_flush(display) < 0 && errno == EAGAIN)
        displayEvents |= POLLOUT;
    pollfd fds[3] = { { wl_display_get_fd(display), displayEvents, 0 }, { wakeFd, POLLIN, 0 }, { otherFd, POLLIN, 0 } };
    const nfds_t count = otherFd >= 0 ? 3 : 2;
    const int timeout = timeoutMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeoutMs, INT_MAX));
    if (poll(fds, count, timeout) <= 0) {
        wl_display_cancel_read(display);
        return woken;
    }
    if (fds[0].revents & POLLIN)
        wl_display_read_events(display);
    else
        wl_display_cancel_read(display);
    // A hang-up or an error counts as something to read: SDL's look finds out.
    woken.display = fds[0].revents != 0;
    woken.wake = fds[1].revents != 0;
    woken.other = count == 3 && fds[2].revents != 0;
    return woken;
}

}
