// A file's times as the identity checks compare them: whole nanoseconds since
// the epoch in one signed 64-bit number, which holds every time until 2262
// and compares with a single instruction.
#pragma once

#include <cstdint>
#include <ctime>

inline int64_t NanosecondsOf(const struct timespec& time)
{
    return int64_t(time.tv_sec) * 1000000000 + int64_t(time.tv_nsec);
}
