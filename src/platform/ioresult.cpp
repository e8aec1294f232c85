#include "platform/ioresult.h"

#include <cstring>

TIoResult TIoResult::FromErrno(int error)
{
    // strerror_r (GNU form) instead of strerror: workers call this side by side.
    char buffer[256];
    return {error, ::strerror_r(error, buffer, sizeof buffer)};
}
