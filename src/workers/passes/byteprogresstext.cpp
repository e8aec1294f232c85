#include "workers/passes/byteprogresstext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ByteProgress {

namespace {

constexpr double Mega = 1e6;
constexpr double Giga = 1e9;

// One decimal of value in unit, rounded down or to the nearest tenth.
std::string Tenths(uint64_t bytes, double unit, bool roundDown)
{
    const double tenths = double(bytes) / unit * 10;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", (roundDown ? std::floor(tenths) : std::round(tenths)) / 10);
    return text;
}

std::string Speed(double bytesPerSecond)
{
    char text[32];
    // Thresholds sit where the rounding would otherwise print "10.0 MB/s" or "1000 MB/s".
    if (bytesPerSecond >= 999.5 * Mega)
        std::snprintf(text, sizeof text, "%.1f GB/s", bytesPerSecond / Giga);
    else if (bytesPerSecond >= 9.95 * Mega)
        std::snprintf(text, sizeof text, "%.0f MB/s", bytesPerSecond / Mega);
    else
        std::snprintf(text, sizeof text, "%.1f MB/s", bytesPerSecond / Mega);
    return text;
}

std::string Duration(double seconds)
{
    const auto whole = static_cast<unsigned long long>(std::ceil(seconds));
    char text[48];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%llu:%02llu", whole / 60, whole % 60);
    return text;
}

} // namespace

std::string Text(const TByteSnapshot& snapshot)
{
    // A total that rounds to 1000.0 MB reads as 1.0 GB.
    const bool giga = snapshot.Total >= uint64_t(999.95 * Mega);
    const double unit = giga ? Giga : Mega;
    // Done is never shown above the total, even when a file grew after the search.
    const uint64_t done = std::min(snapshot.Done, snapshot.Total);
    std::string text = "examining " + Tenths(done, unit, true) + " of " + Tenths(snapshot.Total, unit, false) +
                       (giga ? " GB" : " MB");
    if (done == 0 || !(snapshot.Seconds > 0))
        return text;
    const double speed = double(done) / snapshot.Seconds;
    return text + ", " + Speed(speed) + ", " + Duration(double(snapshot.Total - done) / speed) + " left";
}

std::string Bar(const TByteSnapshot& snapshot, int width)
{
    // Counted unsigned from the start, so no mark count can come out negative
    // or above the width, whatever width is given.
    const size_t slots = size_t(std::max(width, 0));
    const uint64_t done = std::min(snapshot.Done, snapshot.Total);
    const size_t marks = snapshot.Total == 0 ? 0 : size_t(double(done) / double(snapshot.Total) * double(slots));
    std::string bar;
    bar.reserve(slots + 2);
    bar += '[';
    bar.append(marks, '#');
    bar.append(slots - marks, '.');
    bar += ']';
    return bar;
}

} // namespace ByteProgress
