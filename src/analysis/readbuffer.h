// The memory a worker reads file bytes into; one per thread, reused for every
// file so that examining a file allocates nothing.
//
// It has two halves of ChunkSize bytes. The head keeps the first chunk of the
// file, where the JPEG header nearly always lies; the other half takes the
// following chunks one after the other while the check figures fold over them,
// and afterwards serves as a window for header bytes beyond the head.
// ChunkSize is small enough for a chunk to stay in the CPU cache between the
// read() that fills it and the figures that read it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class TReadBuffer final {
public:
    static constexpr size_t ChunkSize = 128 * 1024;

    TReadBuffer();
    // Uses Memory, which the caller owns and keeps for the buffer's life, of at
    // least 2 * ChunkSize bytes (tests place guard pages around it).
    TReadBuffer(uint8_t* Memory, size_t Capacity);
    ~TReadBuffer();
    TReadBuffer(const TReadBuffer&) = delete;
    TReadBuffer& operator=(const TReadBuffer&) = delete;

    uint8_t* Data() { return m_data; }
    size_t Capacity() const { return m_capacity; }

    uint8_t* Head() { return m_data; }
    uint8_t* Window() { return m_data + ChunkSize; }

private:
    uint8_t* m_data = nullptr;
    size_t m_capacity = 0;
    bool m_owned = true;
};
