#include "platform/readhint.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

bool HintWillRead(const std::string& Path)
{
    // O_NONBLOCK: a FIFO put in a file's place must not hold the hints up.
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    // RWF_NOWAIT reads only what the page cache holds: EAGAIN when the first
    // byte is not there (an empty file reads 0 and counts as cached).
    char first = 0;
    iovec probe{&first, 1};
    const bool cached = ::preadv2(fd, &probe, 1, 0, RWF_NOWAIT) >= 0;
    if (!cached)
        ::posix_fadvise(fd, 0, HintBytes, POSIX_FADV_WILLNEED);
    ::close(fd);
    return cached;
}
