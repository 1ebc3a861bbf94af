#pragma once

#include "platform/native_input_wait.h"

#include <cstdint>

struct SDL_Window;

namespace desktop {

// The loop's sleep on Wayland: one poll() on the compositor's connection, by the connection's
// read protocol (prepare, poll, read or cancel), so that the events it reads wait in their queues
// for SDL and the presenter, and nothing is read twice or lost between two readers.
class WaylandInputWait : public NativeInputWait {
public:
    // Waits on the Wayland connection of `window`, the one SDL reads its events from; throws
    // std::runtime_error when the window is not a Wayland window.
    explicit WaylandInputWait(SDL_Window* window);

    // "display" also when SDL's queue holds events already read, and when the connection failed
    // (SDL's next look finds that out).
    Woken Wait(std::int64_t timeoutMs, int otherFd, int wakeFd) override;

private:
    void* m_display { nullptr }; // SDL's wl_display*
};

}
