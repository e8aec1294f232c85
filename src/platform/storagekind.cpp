#include "platform/storagekind.h"

#include <fstream>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace {

// Magic numbers of statfs f_type (linux/magic.h and the file systems' own).
constexpr int64_t NfsMagic = 0x6969;
constexpr int64_t SmbMagic = 0x517B;
constexpr int64_t CifsMagic = 0xFF534D42;
constexpr int64_t Smb2Magic = 0xFE534D42;
constexpr int64_t FuseMagic = 0x65735546;

// The flag in File, "0" or "1"; false when it cannot be read.
bool ReadFlag(const std::string& File, bool& Value)
{
    std::ifstream in(File);
    int flag = 0;
    if (!(in >> flag))
        return false;
    Value = flag != 0;
    return true;
}

} // namespace

bool IsRotationalDevice(uint64_t Device, const std::string& Sysfs)
{
    // dev/block/MAJ:MIN links to the device's directory; a partition's is a
    // subdirectory of its disk's, so ".." through the link reaches the disk.
    const std::string device = Sysfs + "/dev/block/" + std::to_string(major(Device)) + ':' +
                               std::to_string(minor(Device));
    bool rotational = false;
    if (ReadFlag(device + "/queue/rotational", rotational) || ReadFlag(device + "/../queue/rotational", rotational))
        return rotational;
    return false;
}

bool IsNetworkFileSystem(int64_t FileSystemType)
{
    switch (FileSystemType) {
    case NfsMagic:
    case SmbMagic:
    case CifsMagic:
    case Smb2Magic:
    case FuseMagic:
        return true;
    default:
        return false;
    }
}

bool IsOnNetworkFileSystem(const std::string& Path)
{
    struct statfs fs {};
    return ::statfs(Path.c_str(), &fs) == 0 && IsNetworkFileSystem(int64_t(uint32_t(fs.f_type)));
}

TStorageKind StorageKindOf(const std::string& Path, const std::string& Sysfs)
{
    if (IsOnNetworkFileSystem(Path))
        return TStorageKind::Network;
    struct stat info {};
    if (::stat(Path.c_str(), &info) == 0 && IsRotationalDevice(uint64_t(info.st_dev), Sysfs))
        return TStorageKind::Rotational;
    return TStorageKind::Solid;
}
