/*
 * Paces a loop by two deadlines and a quit flag that signal handlers set. CatchQuitSignals comes
 * first, since Sleep waits under the mask it returns; SnowfallDue must run between sleeps, or a
 * passed deadline stays put and Sleep returns at once.
 */
#include "floor_wakes.h"

#include <algorithm>
#include <csignal>

#include <time.h>

namespace {

volatile std::sig_atomic_t quitAsked = 0;

void AskToQuit(int)
{
    quitAsked = 1;
}

long long NowMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}

sigset_t CatchQuitSignals()
{
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    sigset_t sleepMask;
    sigprocmask(SIG_BLOCK, &quitSignals, &sleepMask);
    struct sigaction action { };
    action.sa_handler = AskToQuit;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return sleepMask;
}

bool QuitAsked()
{
    return quitAsked != 0;
}

FloorWakes::FloorWakes(const sigset_t& sleepMask)
    : m_sleepMask(sleepMask)
{
    const long long start = NowMs();
    m_wakes = { { { 125, start + 125 }, { 250, start + 250 } } };
}

bool FloorWakes::SnowfallDue()
{
    const long long now = NowMs();
    bool snowfall = false;
    for (std::size_t i = 0; i < m_wakes.size(); ++i) {
        Wake& wake = m_wakes[i];
        if (now < wake.dueMs)
            continue;
        // Steps past now on the timer's own grid: due 125 and now 400 give (275 / 125 + 1) * 125 =
        // 375, so the next is 500.
        wake.dueMs += ((now - wake.dueMs) / wake.intervalMs + 1) * wake.intervalMs;
        snowfall = snowfall || i == 0;
    }
    return snowfall;
}

short FloorWakes::Sleep(int fd, short events) const
{
    const long long wait = std::max(std::min(m_wakes[0].dueMs, m_wakes[1].dueMs) - NowMs(), 0LL);
    const timespec timeout { static_cast<time_t>(wait / 1000), static_cast<long>(wait % 1000 * 1000000) };
    pollfd socket { fd, events, 0 };
    // ppoll puts the mask in place and waits in one step, so a signal held back until now
    // interrupts it; that failure and a timeout both return 0.
    if (ppoll(&socket, 1, &timeout, &m_sleepMask) <= 0)
        return 0;
    return socket.revents;
}
