/*
 * Packs a moment into the DOS date-time as local time, returning 0 when it has no local time or
 * its year falls outside 1980 to 2107.
 */
#include "platform/dosdatetime.h"

int32_t DosDateTime(time_t seconds)
{
    struct tm local {};
    if (!localtime_r(&seconds, &local))
        return 0;
    // 2107 gives 127, the largest 7-bit value.
    const int years = local.tm_year + 1900 - 1980;
    if (years < 0 || years > 127)
        return 0;
    const uint32_t date = uint32_t(local.tm_mday) | uint32_t(local.tm_mon + 1) << 5
                          | uint32_t(years) << 9;
    // A leap second (60) still fits in the 5 bits of seconds / 2.
    const uint32_t time = uint32_t(local.tm_sec / 2) | uint32_t(local.tm_min) << 5
                          | uint32_t(local.tm_hour) << 11;
    return int32_t(date << 16 | time);
}
