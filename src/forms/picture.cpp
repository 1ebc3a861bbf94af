#include "forms/picture.h"

#include "forms/exception.h"
#include "forms/jpeg_image.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace forms {

namespace {

std::string LowerExtension(const std::string& fileName)
{
    std::size_t slash = fileName.find_last_of('/');
    std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = fileName.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Reads a whole existing file. Other programs may read it meanwhile but not write it: a file
// that another program holds open for writing cannot be opened (a shared lock says so).
std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName)
{
    // Non-blocking, so that a FIFO or device under a picture's name cannot stall the game: only
    // regular files are read.
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw EFOpenError("Cannot open file " + fileName);
    }
    // Closed however the reading ends: a file too large for memory fails in reserve.
    struct FileCloser {
        int fd;
        ~FileCloser() { ::close(fd); }
    } closer { fd };
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.insert(data.end(), buffer, buffer + n);
    }
    return data;
}

}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    m_graphic = std::move(graphic);
    if (OnChange)
        OnChange();
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    std::string ext = LowerExtension(fileName);
    if (ext != "jpg" && ext != "jpeg")
        throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    auto graphic = std::make_unique<TJPEGImage>(ReadWholeFile(fileName));
    SetGraphic(std::move(graphic));
}

}
