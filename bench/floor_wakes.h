#pragma once

#include <array>

#include <poll.h>
#include <signal.h>

// The physical floors' sleep between wakes, as the game sleeps: until input arrives on the window
// system's connection or the next of the game's two timer deadlines (every 125 ms the snowfall,
// every 250 ms the player picture) comes, deadlines that passed meanwhile merged into one wake as
// the game's timers merge them.
//
// The quit signals (SIGINT, SIGTERM) are let in only while the floor sleeps, so that one that
// comes just before the sleep ends it rather than being lost.

// Blocks the quit signals and notes them when they come; returns the signal mask to sleep with.
sigset_t CatchQuitSignals();
// Whether a quit signal came.
bool QuitAsked();

class FloorWakes {
public:
    // Both timers start now; `sleepMask` is CatchQuitSignals' mask.
    explicit FloorWakes(const sigset_t& sleepMask);

    // Takes the deadlines that have passed; true when the snowfall's is among them. The picture's
    // wake only wakes: the player picture is the game's own work, beyond the floor.
    bool SnowfallDue();
    // Sleeps until `fd` has one of `events`, the next deadline, or a quit signal; returns the
    // events that came (none on a deadline or a signal).
    short Sleep(int fd, short events) const;

private:
    struct Wake {
        long long intervalMs;
        long long dueMs;
    };

    sigset_t m_sleepMask;
    std::array<Wake, 2> m_wakes;
};
