/*
 * Update turns due times into pending ticks, and TakePending hands these out one per call, so a
 * tick can be taken only after an Update has marked it.
 */
#include "desktop/timer_list.h"

#include <algorithm>
#include <cassert>

namespace desktop {

TimerId TimerList::Add(std::int64_t now, int intervalMs, std::function<void()> onTick)
{
    assert(intervalMs > 0);
    TimerId id = m_nextId++;
    m_timers.push_back({ id, intervalMs, now + intervalMs, std::nullopt, std::move(onTick) });
    return id;
}

void TimerList::Remove(TimerId id)
{
    std::erase_if(m_timers, [id](const Timer& t) { return t.id == id; });
}

void TimerList::Update(std::int64_t now)
{
    for (Timer& t : m_timers) {
        if (now < t.nextDue)
            continue;
        // A tick still waiting keeps its first due time, so later intervals do not push it back in
        // TakePending's order.
        if (!t.pendingSince)
            t.pendingSince = t.nextDue;
        // Skip the intervals that passed meanwhile: they merge into the one pending tick.
        std::int64_t missed = (now - t.nextDue) / t.interval;
        // The step is a whole number of intervals, which keeps the timer's rhythm: due at 1000
        // every 100, at 1250 it has missed 2 and moves to 1300.
        t.nextDue += (missed + 1) * t.interval;
    }
}

std::optional<std::function<void()>> TimerList::TakePending()
{
    Timer* first = nullptr;
    for (Timer& t : m_timers) {
        if (t.pendingSince && (!first || *t.pendingSince < *first->pendingSince))
            first = &t;
    }
    if (!first)
        return std::nullopt;
    first->pendingSince.reset();
    // A copy, so that the handler may remove its own timer.
    return first->onTick;
}

std::optional<std::int64_t> TimerList::NextDue() const
{
    std::optional<std::int64_t> next;
    for (const Timer& t : m_timers) {
        if (!next || t.nextDue < *next)
            next = t.nextDue;
    }
    return next;
}

}
