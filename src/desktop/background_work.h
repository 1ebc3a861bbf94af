#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace desktop {

// One worker thread beside the loop's: it runs pieces of work one at a time, in the order given,
// and keeps the message each piece returns until the loop's thread takes it; a piece that throws
// hands back a message that throws the same failure on the loop's thread. `wake` is called on
// the worker thread whenever a result is ready, to end the loop's wait.
class BackgroundWork {
public:
    using Work = std::function<std::function<void()>()>;

    explicit BackgroundWork(std::function<void()> wake);
    // Drops the work not yet started and waits for the piece running, which its owner has asked
    // to stop by then. Results not taken are dropped.
    ~BackgroundWork();

    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void Run(Work work);
    // The results ready, in the order the work finished.
    std::vector<std::function<void()>> TakeResults();
    bool HasResults() const;
    // Blocks until no work is waiting or running.
    void WaitUntilIdle();

private:
    // The worker's priority below the loop's (a nice value; 19 is the lowest).
    static constexpr int kNiceness = 10;

    static std::function<void()> RunPiece(const Work& work);
    void Serve();

    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Work> m_waiting;
    std::vector<std::function<void()>> m_results;
    bool m_running { false };
    bool m_stopping { false };
    std::thread m_thread; // last, so that it starts after everything it uses
};

}
