#pragma once

namespace desktop {

class LoopWake;

// Turns SIGINT and SIGTERM into a quit request that the loop takes at its next look at input,
// and wakes the loop for it: a session that logs out, or Ctrl+C in a terminal, closes the program
// as the window manager's close does. A signal that is ignored or handled already is left so. Only
// one may exist at a time; it puts back the default handling when it goes.
class QuitSignals {
public:
    explicit QuitSignals(const LoopWake& wake);
    ~QuitSignals();

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether a signal came since the last call.
    bool Take();
    // Whether a signal came that was not taken yet.
    bool Pending() const;
};

}
