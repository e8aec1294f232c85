// The examination's progress by bytes as a user reads it: "examining 3.2 of
// 41.0 GB, 512 MB/s, 1:14 left". What makes it fiddly is the start and the
// edges: no speed (and so no time left) until some bytes are done and some
// time has passed, a unit chosen once from the total so the figures do not
// jump between MB and GB, and roundings that never show more done than the
// total nor a finished time while bytes remain.
#pragma once

#include <cstdint>
#include <string>

// Where an examination pass stands, as read at one moment.
struct TByteSnapshot {
    uint64_t Done = 0;     // bytes of the files done
    uint64_t Total = 0;    // bytes of all the files of the pass
    double Seconds = 0;    // since the pass began
    bool Running = false;  // a pass is under way
};

namespace ByteProgress {

// "examining D of T U", then ", S, L left" once a speed can be told. Units are
// decimal (1 MB = 1,000,000 bytes): GB when the total reaches a gigabyte, else
// MB, one decimal; the done figure is rounded down, the total to the nearest.
// The speed is the average since the pass began: "3.4 MB/s" below 10 MB/s,
// "512 MB/s", "1.2 GB/s" from a gigabyte a second. The time left is the bytes
// left at that speed, rounded up to a second: "1:14", "2:03:09" from an hour.
std::string Text(const TByteSnapshot& snapshot);

// "[#####.........]" with width marks between the brackets, a share of them
// done (rounded down) as the done bytes are of the total; empty for no total.
// A width below 1 gives the brackets alone.
std::string Bar(const TByteSnapshot& snapshot, int width);

} // namespace ByteProgress
