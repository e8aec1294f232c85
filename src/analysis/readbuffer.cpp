#include "analysis/readbuffer.h"

#include <cstdlib>
#include <new>

namespace {
// Page alignment lets the kernel copy whole pages into the buffer.
constexpr size_t PageSize = 4096;
} // namespace

TReadBuffer::TReadBuffer()
    : m_data(static_cast<uint8_t*>(std::aligned_alloc(PageSize, 2 * ChunkSize)))
    , m_capacity(2 * ChunkSize)
{
    if (!m_data)
        throw std::bad_alloc();
}

TReadBuffer::~TReadBuffer()
{
    std::free(m_data);
}
