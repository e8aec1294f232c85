#include "platform/atomicfile.h"

#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t BufferSize = 1 << 16;

// A name no other live writer picks: the process, the writer's own address and
// the attempt (a leftover of a crashed run is skipped by the next attempt).
std::string TemporaryName(const std::string& target, const void* writer, int attempt)
{
    return target + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(reinterpret_cast<uintptr_t>(writer)) + "-" + std::to_string(attempt);
}

} // namespace

TAtomicFile::TAtomicFile(std::string target) : m_target(std::move(target)) {}

TAtomicFile::~TAtomicFile()
{
    Discard();
}

void TAtomicFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

TIoResult TAtomicFile::Open()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = TemporaryName(m_target, this, attempt);
        // 0666 under the umask, as a file created in place would get.
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_buffer.reserve(BufferSize);
            return m_result = TIoResult::Success();
        }
        const int error = errno;
        m_temporary.clear();
        if (error != EEXIST)
            return m_result = TIoResult::FromErrno(error);
    }
    return m_result = TIoResult::FromErrno(EEXIST);
}

TIoResult TAtomicFile::Flush()
{
    const char* data = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0 && m_result.Ok()) {
        const ssize_t put = ::write(m_fd, data, left);
        if (put >= 0) {
            data += put;
            left -= size_t(put);
        } else if (errno != EINTR) {
            m_result = TIoResult::FromErrno(errno);
        }
    }
    m_buffer.clear();
    return m_result;
}

TIoResult TAtomicFile::Write(std::string_view bytes)
{
    if (m_fd < 0 && m_result.Ok())
        m_result = TIoResult::FromErrno(EBADF);
    if (!m_result.Ok())
        return m_result;
    if (m_buffer.size() + bytes.size() > BufferSize && !Flush().Ok())
        return m_result;
    if (bytes.size() >= BufferSize) {
        m_buffer.assign(bytes);
        return Flush();
    }
    m_buffer.append(bytes);
    return m_result;
}

TIoResult TAtomicFile::Commit()
{
    if (m_fd < 0 && m_result.Ok())
        m_result = TIoResult::FromErrno(EBADF);
    if (m_result.Ok() && Flush().Ok() && ::fsync(m_fd) != 0)
        m_result = TIoResult::FromErrno(errno);
    if (m_result.Ok()) {
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0)
            m_result = TIoResult::FromErrno(errno);
    }
    if (m_result.Ok() && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        m_result = TIoResult::FromErrno(errno);
    if (m_result.Ok())
        m_temporary.clear();  // it is the target now
    Discard();
    return m_result;
}
