#pragma once

#include <cstdint>

struct SDL_Window;

namespace desktop {

// The loop's sleep on X11, taken out of SDL's hands. SDL looks at its connection to the X server
// several times around every wait, a system call each time, even when nothing came, which is most
// of what a quiet wake costs. This sleeps in one poll() on SDL's connection and the other
// descriptors the program listens on, so that SDL is asked to read its events only when the
// server sent something.
class X11InputWait {
public:
    // What ended a wait; all false after a time-out.
    struct Woken {
        bool display { false }; // SDL's connection has events to read, or Xlib holds some already
        bool other { false };   // the other descriptor given to Wait is readable
        bool wake { false };    // the wake descriptor is readable (its owner clears it)
    };

    // Waits on the X connection of `window`, the one SDL reads its events from.
    explicit X11InputWait(SDL_Window* window);

    // Sends what SDL left unsent on its connection, then sleeps until one of the above or until
    // `timeoutMs` passed (negative: no limit). A signal ends the sleep as a time-out does.
    // `otherFd` may be -1.
    Woken Wait(std::int64_t timeoutMs, int otherFd, int wakeFd);

private:
    void* m_display { nullptr };              // SDL's Display*
    unsigned long m_nextRequestAtFlush { 0 }; // the request number that was next at the last flush
};

}
