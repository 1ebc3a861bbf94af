#include "forms/picture_file.h"

#include "forms/exception.h"
#include "forms/jpeg_image.h"
#include "forms/picture_budget.h"
#include "gfx/jpeg.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forms {

namespace {

// Closes the descriptor on every way out, giving up a lease with it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] void CannotOpen(const std::string& fileName)
{
    throw EFOpenError("Cannot open file " + fileName);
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

bool SameFileState(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Reads up to `limit` bytes; stops early at the end of the file.
std::vector<std::uint8_t> ReadUpTo(int fd, std::size_t limit)
{
    std::vector<std::uint8_t> data(limit);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, data.data() + got, limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return data;
}

// A file beyond the size limit is not read: a JPEG file is refused as too large to hold, anything
// else as what it is, not a JPEG file.
[[noreturn]] void RefuseLargeFile(int fd)
{
    const std::vector<std::uint8_t> start = ReadUpTo(fd, 2);
    if (start.size() < 2 || start[0] != 0xFF || start[1] != 0xD8)
        throw EJPEG(JpegErrorMessage(gfx::kJpegErrorNotJpeg));
    throw EOutOfMemory("Out of memory");
}

}

std::vector<std::uint8_t> ReadPictureFile(const std::string& fileName)
{
    // Non-blocking, so that a FIFO or device under a picture's name cannot stall the game: only
    // regular files are read.
    const FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat before {};
    if (file.Get() < 0 || ::fstat(file.Get(), &before) != 0 || !S_ISREG(before.st_mode))
        CannotOpen(fileName);
    const bool leased = TakeReadLease(file.Get(), fileName);
    if (static_cast<std::uint64_t>(before.st_size) > kMaxPictureFileBytes)
        RefuseLargeFile(file.Get());
    // One byte more than the limit tells a file that grew past it while being read.
    std::vector<std::uint8_t> data = ReadUpTo(file.Get(), static_cast<std::size_t>(before.st_size) + 1);

    // A writer that came while the file was read breaks the lease; without a lease, a file whose
    // size or times changed was written meanwhile. Either way the bytes may be half old, half new.
    struct stat after {};
    if (leased) {
        if (::fcntl(file.Get(), F_GETLEASE) != F_RDLCK)
            CannotOpen(fileName);
    } else if (::fstat(file.Get(), &after) != 0 || !SameFileState(before, after)) {
        CannotOpen(fileName);
    }
    if (data.size() != static_cast<std::size_t>(before.st_size))
        CannotOpen(fileName);
    return data;
}

}
