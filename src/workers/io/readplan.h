// How an examination pass reads its files: in which order, and how far ahead
// of the examiners the kernel is asked to read (readahead.h). Chosen per pass
// from the storage the files live on (storagekind.h):
// - solid-state or virtual devices: list order, many reads in flight, since
//   such a device is fastest when it has many requests at once;
// - a spinning disk: inode order, which file systems like ext4 and XFS keep
//   close to the order of the data on the disk and which the search learnt
//   for free, and one stream of reads ahead in that order, so the head
//   sweeps across the disk instead of seeking between many parallel reads.
//   The reads queued ahead come to about RotationalQueueBytes: many small
//   files keep the disk's queue full, while the heads of few large files
//   keep the disk's head from straying long from the file being read;
// - a network file system: list order (the server's disk order is unknown)
//   and a moderate depth, enough to cover the round trips without burying
//   the server, which other clients share, in requests.
// A pass whose directories lie on several kinds of storage is read the most
// careful way any of them needs: a spinning disk first, then the network.
#pragma once

#include "model/fileentry.h"
#include "platform/storagekind.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TReadPlan {
    std::vector<size_t> Order;  // the list indices, in the order they are examined
    // How many files the read-ahead may run ahead of the examiners (each at
    // most HintBytes, readhint.h); 0: no read-ahead.
    size_t Depth = 0;
    // Every file is on a local file system, where a read of a regular file
    // ends short only at the file's end: a small file the search listed is
    // then read in one call (TFileMapping). A network file system may end a
    // read short anywhere (a FUSE file system in direct I/O, for one).
    bool ReadsEndOnlyAtTheEnd = false;
};

// Makes the plan of a pass over Files.
using TReadPlanner = std::function<TReadPlan(const TFileList& Files)>;

// The reads a spinning disk is given ahead, in bytes, and the bounds of its
// depth in files.
inline constexpr uint64_t RotationalQueueBytes = 2 * 1024 * 1024;
inline constexpr size_t MinRotationalDepth = 8;
inline constexpr size_t MaxRotationalDepth = 32;

// The depth for Kind; on a spinning disk it depends on how much a hint asks
// for of the average file of the pass, HintedBytesPerFile.
size_t ReadDepthFor(TStorageKind Kind, uint64_t HintedBytesPerFile);

// The storage a pass over Files reads from: Kind, the one it is read for,
// is that of each distinct directory of the list, the most careful winning;
// Network, whether any of them is on a network file system.
struct TPassStorage {
    TStorageKind Kind = TStorageKind::Solid;
    bool Network = false;
};
TPassStorage PassStorage(const TFileList& Files, const std::string& Sysfs);

// Where a file lies: its device and inode (0 when unknown).
struct TDiskPlace {
    uint64_t Device = 0;
    uint64_t Inode = 0;
};

// The positions of Places sorted by device, then by inode; equal places keep
// their order.
std::vector<size_t> OnDiskOrder(const std::vector<TDiskPlace>& Places);

// The plan for Files on the storage they live on; Sysfs as in storagekind.h.
TReadPlan PlanReading(const TFileList& Files, const std::string& Sysfs = "/sys");

// The plan of a pass that reads the files of Dirs as a search lists them,
// before the list is whole: list order (Order stays empty), at the depth of
// the storage the directories lie on. None for a spinning disk, whose files
// are read in the order on the disk, which only the whole list gives.
std::optional<TReadPlan> PlanListedReading(const std::vector<std::string>& Dirs, const std::string& Sysfs = "/sys");
