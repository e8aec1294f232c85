// Random bytes for tests that compare our figures and reads with a reference.
// mt19937 is fully specified, so a seed gives the same bytes on every machine
// and a failure can be replayed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

inline std::vector<uint8_t> RandomBytes(size_t Count, uint32_t Seed)
{
    std::mt19937 rng(Seed);
    std::vector<uint8_t> bytes(Count);
    for (auto& byte : bytes)
        byte = uint8_t(rng());
    return bytes;
}
