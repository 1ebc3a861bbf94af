#pragma once

#include <cstdint>

namespace desktop {

// The loop's sleep on the window system's own connection, taken out of SDL's hands: one poll() on
// that connection, the loop's wake descriptor and one more descriptor, so that SDL is asked to
// read its events only when the window system sent something.
class NativeInputWait {
public:
    // What ended a wait; all false after a time-out.
    struct Woken {
        bool display { false }; // SDL's connection has events to read, or holds some already
        bool other { false };   // the other descriptor given to Wait is readable
        bool wake { false };    // the wake descriptor is readable (its owner clears it)
    };

    virtual ~NativeInputWait() = default;

    // Sends what SDL left unsent on its connection, then sleeps until one of the above or until
    // `timeoutMs` passed (negative: no limit). A signal ends the sleep as a time-out does.
    // `otherFd` may be -1.
    virtual Woken Wait(std::int64_t timeoutMs, int otherFd, int wakeFd) = 0;
};

}
