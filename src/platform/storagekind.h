// What kind of storage a file lives on, as far as it changes how to read many
// files: a solid-state or virtual device serves many reads at once at no cost,
// a spinning disk loses most of its speed to seeks when reads come from many
// places at once, and a network file system answers each read after a round
// trip, so it wants reads in flight but not as many as a local device.
#pragma once

#include <cstdint>
#include <string>

enum class TStorageKind { Solid, Rotational, Network };

// The storage of the file or directory Path. Sysfs is where sysfs is mounted
// ("/sys"; tests pass a fake tree). What cannot be told (a path that cannot be
// stat'ed, a device sysfs does not describe, such as the anonymous devices of
// btrfs or overlayfs) counts as solid.
TStorageKind StorageKindOf(const std::string& Path, const std::string& Sysfs = "/sys");

// Whether the block device Device (a st_dev) is a spinning disk: its
// queue/rotational under Sysfs/dev/block/MAJ:MIN, or for a partition, which
// has no queue of its own, that of the whole disk it belongs to.
bool IsRotationalDevice(uint64_t Device, const std::string& Sysfs);

// Whether the file or directory Path is on such a file system (below); false
// when that cannot be told.
bool IsOnNetworkFileSystem(const std::string& Path);

// Whether a statfs f_type names a file system whose files are on another
// machine or behind a user-space server: NFS, CIFS, SMB, SMB2, FUSE.
bool IsNetworkFileSystem(int64_t FileSystemType);
