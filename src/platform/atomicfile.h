// Writes a file so that readers only ever see the old file or the complete new
// one: the bytes go to a temporary file beside the target, which replaces the
// target by a rename only once everything has been written and synced. When a
// write fails (no space, no access) or Commit is never reached, the temporary
// file is removed and the old target stays as it was.
#pragma once

#include "platform/ioresult.h"

#include <string>
#include <string_view>

class TAtomicFile final {
public:
    explicit TAtomicFile(std::string target);
    // Removes the temporary file unless Commit succeeded.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Creates the temporary file in the target's directory.
    TIoResult Open();
    // Buffers bytes; once a write has failed every later call returns that failure.
    TIoResult Write(std::string_view bytes);
    // Flushes, syncs and closes the temporary file and renames it over the target.
    TIoResult Commit();

private:
    TIoResult Flush();
    void Discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    std::string m_buffer;
    TIoResult m_result;
};
