#include "desktop/loop_wake.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <sys/eventfd.h>
#include <unistd.h>

namespace desktop {

LoopWake::LoopWake()
    : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_fd < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

LoopWake::~LoopWake()
{
    close(m_fd);
}

void LoopWake::Notify() const noexcept
{
    const int savedErrno = errno; // a signal handler leaves errno as it found it
    const std::uint64_t one = 1;
    // Only a counter at its limit can refuse the write, and that one is readable already.
    [[maybe_unused]] ssize_t written = write(m_fd, &one, sizeof one);
    errno = savedErrno;
}

void LoopWake::Clear() const noexcept
{
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t got = read(m_fd, &count, sizeof count);
}

}
