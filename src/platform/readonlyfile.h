// A regular file opened for reading, with the few POSIX calls the examination
// needs. Reads retry interrupted calls, so a short count always means the end
// of the file was reached. Directories, devices, pipes and sockets are refused
// at opening: only a regular file has a size to trust and an end to reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TReadOnlyFile final {
public:
    TReadOnlyFile() = default;
    ~TReadOnlyFile() { Close(); }
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

    // Opens Path and takes its size. False when it cannot be opened or is not a
    // regular file; nothing stays open then.
    bool Open(const std::string& Path);
    // Closes the file if open; a second call does nothing.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    // Length in bytes as given by fstat at opening.
    int64_t Size() const { return m_size; }

    // Tells the kernel the file will be read front to back (larger read-ahead).
    void AdviseSequential() const;
    // Reads up to Count bytes at the current offset. Returns the full count, a
    // short count at the end of the file, or -1 on an error (the offset is then
    // unspecified).
    int64_t Read(void* Buffer, size_t Count);
    // The same at Offset, leaving the current offset unchanged.
    int64_t ReadAt(void* Buffer, size_t Count, int64_t Offset) const;

private:
    int m_fd = -1;
    int64_t m_size = 0;
};
