// What tells one file from another that later takes its name: the device and
// inode it lives on, its size and its modification time, as fstat gave them
// while the file was read. An action decided on a file's examination (a rename
// or a delete) first checks that the name still holds this very file.
#pragma once

#include <cstdint>

struct TFileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = -1;        // -1: not known (the file was never opened)
    int64_t ModifiedNs = 0;   // modification time in nanoseconds since the epoch

    bool Known() const { return Size >= 0; }
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};
