#include "process/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void KeepStandardStreamsOpen()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The descriptors below this one are open by now, so open() takes exactly this number.
        // Without /dev/null there is nothing better to put there, and the program goes on as it
        // was started.
        if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) == -1)
            return;
    }
}
