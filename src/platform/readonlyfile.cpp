#include "platform/readonlyfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Calls Step(done) until Count bytes are in, Step reports the end (0), or an
// error other than an interruption occurs.
template <typename StepFn>
int64_t ReadFully(size_t Count, StepFn Step)
{
    size_t done = 0;
    while (done < Count) {
        const ssize_t got = Step(done);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += size_t(got);
    }
    return int64_t(done);
}

} // namespace

bool TReadOnlyFile::Open(const std::string& Path)
{
    Close();
    // O_NONBLOCK keeps a named pipe from blocking the open; it is refused below
    // and changes nothing for a regular file.
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = int64_t(info.st_size);
    return true;
}

void TReadOnlyFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

void TReadOnlyFile::AdviseSequential() const
{
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

int64_t TReadOnlyFile::Read(void* Buffer, size_t Count)
{
    auto* bytes = static_cast<char*>(Buffer);
    return ReadFully(Count, [&](size_t done) { return ::read(m_fd, bytes + done, Count - done); });
}

int64_t TReadOnlyFile::ReadAt(void* Buffer, size_t Count, int64_t Offset) const
{
    auto* bytes = static_cast<char*>(Buffer);
    return ReadFully(Count, [&](size_t done) {
        return ::pread(m_fd, bytes + done, Count - done, off_t(Offset + int64_t(done)));
    });
}
