// What tells one file from another that later takes its name: the device and
// inode it lives on, its size, its modification time and its status-change
// time, as fstat gave them while the file was read. An action decided on a
// file's examination (a rename or a delete) first checks that the name still
// holds this very file, unwritten since.
//
// The status-change time is what makes that check hold: a good copy put back
// with its times kept (cp -p, rsync -t) writes into the same inode and leaves
// size and modification time as they were, but no program can set the
// status-change time, which every write moves.
#pragma once

#include <cstdint>

struct TFileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = -1;        // -1: not known (the file was never opened)
    int64_t ModifiedNs = 0;   // modification time in nanoseconds since the epoch
    int64_t ChangedNs = 0;    // status-change time (st_ctim) in nanoseconds since the epoch

    bool Known() const { return Size >= 0; }
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};
