#include "pictures/picture_file.h"

#include "pictures/picture_budget.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forms {

namespace {

[[noreturn]] void CannotOpen(const std::string& fileName)
{
    throw PictureFileRefused(PictureFileRefused::Reason::CannotOpen, fileName);
}

// The system tells whether another program has the file open for writing through a read lease:
// it is refused while any writer has the file open, and broken when one opens it. Only the
// file's owner (or a process with CAP_LEASE) may take one; false when the lease is refused for
// any reason other than a writer.
bool TakeReadLease(int fd, const std::string& fileName)
{
    // A writer that opens the file while the lease is held waits until the lease is given up (a
    // few milliseconds later) and sends its holder a signal, SIGIO unless set otherwise, which
    // would end the program. SIGURG is ignored unless a program asks for it.
    if (::fcntl(fd, F_SETSIG, SIGURG) != 0)
        return false;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        return true;
    if (errno == EAGAIN)
        CannotOpen(fileName);
    return false;
}

FileIdentity IdentityOf(const struct stat& st)
{
    return { static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
        st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec };
}

// How long after its last change a file's identity is trusted to stand for its bytes. The system
// stamps changes with a clock that moves in steps of up to 10 ms, so a write in the same step as
// a look leaves the times as they were.
constexpr std::int64_t kSettleNs = 200'000'000;

bool ChangedTooRecently(const FileIdentity& identity)
{
    struct timespec now { };
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return true;
    const std::int64_t ageNs = (static_cast<std::int64_t>(now.tv_sec) - identity.changedSec) * 1'000'000'000
        + (now.tv_nsec - identity.changedNsec);
    // A change time far in the future (a file server's clock ahead of ours) says nothing.
    return ageNs > -kSettleNs && ageNs < kSettleNs;
}

// Reads up to `limit` bytes; stops early at the end of the file.
PictureBytes ReadUpTo(int fd, std::size_t limit)
{
    PictureBytes data(limit);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, data.Data() + got, limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    data.Shrink(got);
    return data;
}

// A file beyond the size limit is not read: a JPEG file is refused as too large to hold, anything
// else as what it is, not a JPEG file.
[[noreturn]] void RefuseLargeFile(int fd, const std::string& fileName)
{
    const PictureBytes start = ReadUpTo(fd, 2);
    if (start.Size() < 2 || start.Bytes()[0] != 0xFF || start.Bytes()[1] != 0xD8)
        throw PictureFileRefused(PictureFileRefused::Reason::NotJpeg, fileName);
    throw PictureFileRefused(PictureFileRefused::Reason::TooLarge, fileName);
}

}

PictureFile::PictureFile(const std::string& fileName)
    : m_fileName(fileName)
{
    // Non-blocking, so that a FIFO or device under a picture's name cannot stall the game: only
    // regular files are read.
    m_fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st { };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (m_fd >= 0)
            ::close(m_fd);
        CannotOpen(fileName);
    }
    m_identity = IdentityOf(st);
    m_settled = !ChangedTooRecently(m_identity);
    try {
        m_leased = TakeReadLease(m_fd, fileName);
    } catch (...) {
        ::close(m_fd);
        throw;
    }
}

PictureFile::~PictureFile()
{
    // Closing gives up the lease with the descriptor.
    ::close(m_fd);
}

bool PictureFile::UnchangedSinceOpened() const
{
    struct stat now { };
    return m_leased && ::fcntl(m_fd, F_GETLEASE) == F_RDLCK && ::fstat(m_fd, &now) == 0 && IdentityOf(now) == m_identity;
}

std::optional<PictureBytes> PictureFile::ReadWhole()
{
    if (static_cast<std::uint64_t>(m_identity.size) > kMaxPictureFileBytes)
        RefuseLargeFile(m_fd, m_fileName);
    // One byte more than the size tells a file that grew while being read.
    PictureBytes data = ReadUpTo(m_fd, static_cast<std::size_t>(m_identity.size) + 1);
    const bool complete = data.Size() == static_cast<std::size_t>(m_identity.size);

    // A writer that came while the file was read breaks the lease: it is open for writing, as
    // when the lease is refused. Without a lease, a file whose size or times changed was written
    // meanwhile, and its bytes may be half old, half new.
    if (m_leased) {
        if (::fcntl(m_fd, F_GETLEASE) != F_RDLCK || !complete)
            CannotOpen(m_fileName);
        return data;
    }
    struct stat after { };
    if (!complete || ::fstat(m_fd, &after) != 0 || !(IdentityOf(after) == m_identity))
        return std::nullopt;
    return data;
}

}
