/*
 * Gets the buffer's two chunks either from a page-aligned allocation that it frees itself or from
 * the caller's block, which it checks for size and never frees.
 */
#include "analysis/readbuffer.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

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

TReadBuffer::TReadBuffer(uint8_t* Memory, size_t Capacity)
    : m_data(Memory)
    , m_capacity(Capacity)
    , m_owned(false)
{
    // Below 2 * ChunkSize, that is 262144 bytes, the Window chunk would run past the block.
    if (Capacity < 2 * ChunkSize)
        throw std::invalid_argument("TReadBuffer needs two chunks of memory");
}

TReadBuffer::~TReadBuffer()
{
    if (m_owned)
        std::free(m_data);
}
