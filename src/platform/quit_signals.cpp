#include "platform/quit_signals.h"

#include "desktop/loop_wake.h"

#include <atomic>
#include <csignal>

namespace desktop {

namespace {

std::atomic<bool> g_quitRequested { false };
std::atomic<const LoopWake*> g_wake { nullptr };
// Whether each signal's handler was put in place (and is to be taken away again).
bool g_handlesInt = false;
bool g_handlesTerm = false;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<const LoopWake*>::is_always_lock_free,
    "used from a signal handler");

void OnQuitSignal(int)
{
    g_quitRequested.store(true);
    if (const LoopWake* wake = g_wake.load())
        wake->Notify();
}

// Handles `sig` unless it is ignored or handled already: a program started in the background of
// a script keeps SIGINT ignored, as the shell meant.
bool HandleIfDefault(int sig)
{
    struct sigaction current { };
    if (sigaction(sig, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL)
        return false;
    struct sigaction action { };
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Other system calls carry on; a wait in poll() ends at once whatever the flag says.
    action.sa_flags = SA_RESTART;
    return sigaction(sig, &action, nullptr) == 0;
}

void RestoreDefault(int sig, bool& handled)
{
    if (handled)
        signal(sig, SIG_DFL);
    handled = false;
}

}

QuitSignals::QuitSignals(const LoopWake& wake)
{
    g_quitRequested.store(false);
    g_wake.store(&wake);
    g_handlesInt = HandleIfDefault(SIGINT);
    g_handlesTerm = HandleIfDefault(SIGTERM);
}

QuitSignals::~QuitSignals()
{
    RestoreDefault(SIGINT, g_handlesInt);
    RestoreDefault(SIGTERM, g_handlesTerm);
    g_wake.store(nullptr);
}

bool QuitSignals::Take()
{
    return g_quitRequested.exchange(false);
}

bool QuitSignals::Pending() const
{
    return g_quitRequested.load();
}

}
