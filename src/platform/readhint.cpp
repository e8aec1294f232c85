#include "platform/readhint.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// RWF_NOWAIT reads only what the page cache holds: false (EAGAIN) when the
// first byte is not there or still on its way; an empty file reads 0 and
// counts as cached. On a file not cached the read still starts a small read
// from the device, from which the kernel's own read-ahead of the file grows.
bool FirstByteCached(int Fd)
{
    char first = 0;
    iovec firstByte{&first, 1};
    return ::preadv2(Fd, &firstByte, 1, 0, RWF_NOWAIT) >= 0;
}

} // namespace

bool HintWillRead(const std::string& Path, bool Probe, int64_t Size)
{
    // O_NONBLOCK: a FIFO put in a file's place must not hold the hints up.
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool cached = false;
    if (Size > HintBytes) {
        // Larger than the hint: the look first, always, so that the kernel
        // streams the rest of the file once it is read front to back.
        cached = FirstByteCached(fd);
        if (!cached)
            ::posix_fadvise(fd, 0, HintBytes, POSIX_FADV_WILLNEED);
    } else {
        // The hint first: on a cached file it finds every page there and asks
        // for nothing, while the look at a file not cached would be a second
        // request to the device for the same few pages.
        ::posix_fadvise(fd, 0, HintBytes, POSIX_FADV_WILLNEED);
        cached = Probe && FirstByteCached(fd);
    }
    ::close(fd);
    return cached;
}
