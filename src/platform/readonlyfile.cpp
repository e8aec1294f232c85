#include "platform/readonlyfile.h"

#include "platform/filetimes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NONBLOCK keeps a named pipe from blocking the open; it is refused after
// opening and changes nothing for a regular file.
constexpr int ReadFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
// A directory held only as a place to look names up in.
constexpr int LookupFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Closes Fd (unless it is AT_FDCWD) without losing the errno of the step
// before.
void CloseKeepingErrno(int Fd)
{
    if (Fd == AT_FDCWD)
        return;
    const int error = errno;
    ::close(Fd);
    errno = error;
}

// Opens Path one name at a time, each openat relative to the directory
// before, so that no single call meets the system's limit on a path's length
// (only a single name longer than the file system allows still fails). Links
// are followed as a whole-path open follows them. Returns the descriptor, or
// -1 with errno set.
int OpenNameByName(const std::string& Path)
{
    int directory = AT_FDCWD;
    size_t start = 0;
    if (!Path.empty() && Path[0] == '/') {
        directory = ::open("/", LookupFlags);
        if (directory < 0)
            return -1;
        start = 1;
    }
    for (size_t end; (end = Path.find('/', start)) != std::string::npos; start = end + 1) {
        if (end == start)
            continue;  // "//" names the same directory
        const int next = ::openat(directory, Path.substr(start, end - start).c_str(), LookupFlags);
        CloseKeepingErrno(directory);
        if (next < 0)
            return -1;
        directory = next;
    }
    // A path ending in a separator names the directory itself.
    const std::string last = start < Path.size() ? Path.substr(start) : ".";
    const int fd = ::openat(directory, last.c_str(), ReadFlags);
    CloseKeepingErrno(directory);
    return fd;
}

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

// Opens Path however long it is; -1 with errno set.
int OpenForReading(const std::string& Path)
{
    const int fd = ::open(Path.c_str(), ReadFlags);
    return fd < 0 && errno == ENAMETOOLONG ? OpenNameByName(Path) : fd;
}

} // namespace

TIoResult TReadOnlyFile::Open(const std::string& Path)
{
    Close();
    const int fd = OpenForReading(Path);
    if (fd < 0)
        return TIoResult::FromErrno(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const TIoResult failed = TIoResult::FromErrno(errno);
        ::close(fd);
        return failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return S_ISDIR(info.st_mode) ? TIoResult::FromErrno(EISDIR) : TIoResult{EINVAL, "Not a regular file"};
    }
    m_fd = fd;
    m_size = int64_t(info.st_size);
    m_device = uint64_t(info.st_dev);
    m_inode = uint64_t(info.st_ino);
    m_modifiedNs = NanosecondsOf(info.st_mtim);
    m_changedNs = NanosecondsOf(info.st_ctim);
    return TIoResult::Success();
}

TIoResult TReadOnlyFile::OpenUnchecked(const std::string& Path)
{
    Close();
    m_fd = OpenForReading(Path);
    return m_fd < 0 ? TIoResult::FromErrno(errno) : TIoResult::Success();
}

void TReadOnlyFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
    m_device = 0;
    m_inode = 0;
    m_modifiedNs = 0;
    m_changedNs = 0;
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

int64_t TReadOnlyFile::ReadOnce(void* Buffer, size_t Count)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, Buffer, Count);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

int64_t TReadOnlyFile::ReadAt(void* Buffer, size_t Count, int64_t Offset) const
{
    auto* bytes = static_cast<char*>(Buffer);
    return ReadFully(Count, [&](size_t done) {
        return ::pread(m_fd, bytes + done, Count - done, off_t(Offset + int64_t(done)));
    });
}
