// A regular file opened for reading, with the few POSIX calls the examination
// needs. Reads retry interrupted calls, so a short count always means the end
// of the file was reached. Directories, devices, pipes and sockets are refused
// at opening: only a regular file has a size to trust and an end to reach.
//
// A path is opened whole, however long: where the system refuses it as too
// long for one call, the file is reached one directory at a time, so a deep
// file is never mistaken for another whose name is a prefix of its path.
#pragma once

#include "platform/ioresult.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TReadOnlyFile final {
public:
    TReadOnlyFile() = default;
    ~TReadOnlyFile() { Close(); }
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

    // Opens Path and takes its size, device, inode, modification and
    // status-change times.
    // Fails with the system's error when it cannot be opened, and with EINVAL
    // and "Not a regular file" (EISDIR for a directory) when it is no regular
    // file; nothing stays open then.
    TIoResult Open(const std::string& Path);
    // Opens Path for ReadOnce alone, taking nothing else: no size, device,
    // inode or time (they read 0), and no look at what kind of file it is.
    // For a file whose status is known already, read in one call whose count
    // tells whether it is still that file (see ReadOnce); whatever else it
    // turns out to be, it is opened again with Open.
    TIoResult OpenUnchecked(const std::string& Path);
    // Closes the file if open; a second call does nothing.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    // What fstat gave at opening: the length in bytes, the device and inode
    // the file lives on, and its modification and status-change times in ns
    // since the epoch.
    int64_t Size() const { return m_size; }
    uint64_t Device() const { return m_device; }
    uint64_t Inode() const { return m_inode; }
    int64_t ModifiedNs() const { return m_modifiedNs; }
    int64_t ChangedNs() const { return m_changedNs; }

    // Tells the kernel the file will be read front to back (larger read-ahead).
    void AdviseSequential() const;
    // Reads up to Count bytes at the current offset. Returns the full count, a
    // short count at the end of the file, or -1 on an error, with errno set
    // (the offset is then unspecified).
    int64_t Read(void* Buffer, size_t Count);
    // One read of up to Count bytes at the current offset (retried only when
    // interrupted before any byte): a regular file returns fewer than Count
    // only at its end, so asking one byte more than a length and getting
    // exactly that length proves the file ends there. Anything else, even a
    // short count, proves nothing; -1 on an error, with errno set.
    int64_t ReadOnce(void* Buffer, size_t Count);
    // The same at Offset, leaving the current offset unchanged.
    int64_t ReadAt(void* Buffer, size_t Count, int64_t Offset) const;

private:
    int m_fd = -1;
    int64_t m_size = 0;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
    int64_t m_modifiedNs = 0;
    int64_t m_changedNs = 0;
};
