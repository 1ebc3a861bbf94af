#pragma once

#include "platform/native_input_wait.h"

#include <cstdint>

struct SDL_Window;

namespace desktop {

// The loop's sleep on X11, taken out of SDL's hands. SDL looks at its connection to the X server
// several times around every wait, a system call each time, even when nothing came, which is most
// of what a quiet wake costs. This sleeps in one poll() on SDL's connection and the other
// descriptors the program listens on, so that SDL is asked to read its events only when the
// server sent something.
class X11InputWait : public NativeInputWait {
public:
    // Waits on the X connection of `window`, the one SDL reads its events from.
    explicit X11InputWait(SDL_Window* window);

    // "display" also when Xlib holds events already, read along with a reply.
    Woken Wait(std::int64_t timeoutMs, int otherFd, int wakeFd) override;

private:
    void* m_display { nullptr };              // SDL's Display*
    unsigned long m_nextRequestAtFlush { 0 }; // the request number that was next at the last flush
};

}
