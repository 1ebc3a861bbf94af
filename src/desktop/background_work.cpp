#include "desktop/background_work.h"

#include <exception>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace desktop {

BackgroundWork::BackgroundWork(std::function<void()> wake)
    : m_wake(std::move(wake))
    , m_thread([this] { Serve(); })
{
}

BackgroundWork::~BackgroundWork()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting.clear();
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundWork::Run(Work work)
{
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(work));
    }
    m_changed.notify_all();
}

std::vector<std::function<void()>> BackgroundWork::TakeResults()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_results, {});
}

bool BackgroundWork::HasResults() const
{
    std::lock_guard lock(m_mutex);
    return !m_results.empty();
}

void BackgroundWork::WaitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopping || (m_waiting.empty() && !m_running); });
}

// A piece that throws fails the message it hands back instead, so that its failure reaches the
// loop's thread and is reported there like any other: nothing is lost, and the worker goes on.
std::function<void()> BackgroundWork::RunPiece(const Work& work)
{
    try {
        return work();
    } catch (...) {
        return [failure = std::current_exception()] { std::rethrow_exception(failure); };
    }
}

void BackgroundWork::Serve()
{
    // Nothing done here is urgent, and the loop's thread must never wait for a core while this
    // one decodes: on Linux a thread has a nice value of its own. Failing to lower it changes
    // nothing but the priority.
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kNiceness);
    // Named, so that tools (top -H, the benchmarks) can tell its work from the loop's.
    (void)::pthread_setname_np(::pthread_self(), "background");
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping)
            return;
        Work work = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_running = true;
        lock.unlock();
        std::function<void()> result = RunPiece(work);
        work = nullptr; // what the work held goes now, on this thread
        lock.lock();
        m_running = false;
        if (result && !m_stopping) {
            m_results.push_back(std::move(result));
            lock.unlock();
            m_wake();
            lock.lock();
        }
        m_changed.notify_all();
    }
}

}
