#pragma once

namespace desktop {

// A file descriptor that becomes readable when anyone, on any thread or in a signal handler,
// asks the loop to wake: the loop sleeps in poll() with it among the descriptors it waits on.
class LoopWake {
public:
    // Throws std::system_error when the descriptor cannot be made.
    LoopWake();
    ~LoopWake();

    LoopWake(const LoopWake&) = delete;
    LoopWake& operator=(const LoopWake&) = delete;

    // Safe from any thread and from a signal handler.
    void Notify() const noexcept;
    // Makes the descriptor unreadable again, after a wait it ended.
    void Clear() const noexcept;
    int Fd() const { return m_fd; }

private:
    int m_fd { -1 };
};

}
