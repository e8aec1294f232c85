// The packed DOS date-time the file entries carry: the local time of a moment
// in 32 bits, the date in the high half (day 5 bits, month 4 bits, years since
// 1980 7 bits, from the lowest bit), the time in the low half (seconds / 2 in
// 5 bits, minutes 6 bits, hours 5 bits).
#pragma once

#include <cstdint>
#include <ctime>

// The local time of seconds since the epoch, packed; 0 for a moment the format
// cannot hold (before 1980 or after 2107) or that has no local time.
int32_t DosDateTime(time_t seconds);
