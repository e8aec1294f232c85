#include "platform/linereader.h"

#include "platform/filekind.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t BufferSize = 1 << 16;
}

TLineReader::TLineReader(size_t maxLineLength)
    : m_maxLineLength(maxLineLength), m_buffer(BufferSize)
{
}

TLineReader::~TLineReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

TIoResult TLineReader::Open(const std::string& path)
{
    // Non-blocking, so that a FIFO without a writer cannot hold the open; the
    // kind check below refuses it (and devices such as /dev/zero, which never
    // end) before anything is read. Reads of a regular file ignore the flag.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return m_result = TIoResult::FromErrno(errno);
    struct stat status {};
    m_result = ::fstat(m_fd, &status) == 0 ? RequireRegularFile(status.st_mode) : TIoResult::FromErrno(errno);
    if (!m_result.Ok()) {
        ::close(m_fd);
        m_fd = -1;
    }
    return m_result;
}

bool TLineReader::Fill()
{
    if (m_fd < 0)
        return false;
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got > 0) {
            m_position = 0;
            m_end = size_t(got);
            return true;
        }
        if (got == 0)
            return false;
        if (errno != EINTR) {
            m_result = TIoResult::FromErrno(errno);  // EIO...
            return false;
        }
    }
}

bool TLineReader::Next(std::string& line)
{
    line.clear();
    bool started = false;   // some byte of this line (or its end) has been seen
    bool tooLong = false;
    for (;;) {
        if (m_position == m_end && !Fill())
            return started && !tooLong && m_result.Ok();
        if (m_afterCr) {
            m_afterCr = false;
            if (m_buffer[m_position] == '\n') {
                ++m_position;
                continue;
            }
        }
        const char* begin = m_buffer.data() + m_position;
        const char* end = m_buffer.data() + m_end;
        const char* stop = begin;
        while (stop != end && *stop != '\n' && *stop != '\r')
            ++stop;
        const size_t length = size_t(stop - begin);
        started = true;
        if (!tooLong) {
            if (line.size() + length > m_maxLineLength) {
                tooLong = true;
                line.clear();
                line.shrink_to_fit();
            } else {
                line.append(begin, length);
            }
        }
        m_position += length;
        if (stop == end)
            continue;
        m_afterCr = *stop == '\r';
        ++m_position;
        if (!tooLong)
            return true;
        started = false;  // drop the over-long line and read on
        tooLong = false;
    }
}
