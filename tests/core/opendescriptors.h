// How many file descriptors this process holds: a reader that leaks one shows.
#pragma once

#include <cstddef>
#include <filesystem>

inline size_t OpenDescriptorCount()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}
