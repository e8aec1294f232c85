// The identity the examination records of a file (device, inode, size,
// modification and status-change times, from fstat of the file it read), taken here with lstat, so
// that a test can build an entry as an examination leaves it without running
// one. Marking acts only on entries that carry it.
#pragma once

#include "model/fileentry.h"
#include "platform/filetimes.h"

#include <memory>
#include <string>

#include <sys/stat.h>

// The identity of the file path names now; unknown when nothing is there.
inline TFileIdentity IdentityOf(const std::string& path)
{
    struct stat status {};
    TFileIdentity identity;
    if (lstat(path.c_str(), &status) != 0)
        return identity;
    identity.Device = uint64_t(status.st_dev);
    identity.Inode = uint64_t(status.st_ino);
    identity.Size = int64_t(status.st_size);
    identity.ModifiedNs = NanosecondsOf(status.st_mtim);
    identity.ChangedNs = NanosecondsOf(status.st_ctim);
    return identity;
}

// Gives entry a header (a copy of the one it has, else a new one) recording
// the identity of the file its Path and Name name now.
inline void RecordIdentity(TFileEntry& entry)
{
    auto header = entry.Header ? std::make_unique<TJFIFHeader>(*entry.Header) : std::make_unique<TJFIFHeader>();
    header->FIdentity = IdentityOf(entry.FullPath());
    entry.Header = std::move(header);
}
