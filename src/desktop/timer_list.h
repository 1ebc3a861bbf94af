#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace desktop {

using TimerId = int;

// The window system's timers. A timer falls due every interval from the moment it is set; a due
// timer has one pending tick, however many intervals pass before the tick is taken, and missed
// intervals are not made up.
class TimerList {
public:
    TimerId Add(std::int64_t now, int intervalMs, std::function<void()> onTick);
    void Remove(TimerId id);

    // Marks every timer whose time has come as pending and moves its next time past `now`.
    void Update(std::int64_t now);
    // Takes the pending tick that fell due first (ties: the timer set first); its handler is
    // returned to be called. Nothing when no tick is pending.
    std::optional<std::function<void()>> TakePending();
    // When the next timer falls due (only timers without a pending tick count); nothing when no
    // timer is set.
    std::optional<std::int64_t> NextDue() const;

private:
    struct Timer {
        TimerId id;
        int interval;
        std::int64_t nextDue;
        std::optional<std::int64_t> pendingSince;
        std::function<void()> onTick;
    };
    std::vector<Timer> m_timers;
    TimerId m_nextId { 1 };
};

}
