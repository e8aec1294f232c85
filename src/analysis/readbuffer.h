// The memory a worker reads file bytes into; one per thread, reused for every
// file so that examining a file allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class TReadBuffer final {
public:
    TReadBuffer();
    ~TReadBuffer();
    TReadBuffer(const TReadBuffer&) = delete;
    TReadBuffer& operator=(const TReadBuffer&) = delete;

    uint8_t* Data() { return m_data; }
    size_t Capacity() const { return m_capacity; }

private:
    uint8_t* m_data = nullptr;
    size_t m_capacity = 0;
};
