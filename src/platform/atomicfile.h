// Writes a file so that readers only ever see the old file or the complete new
// one: the bytes go to a temporary file beside the target, which replaces the
// target by a rename only once everything has been written and synced. When a
// write fails (no space, no access) or Commit is never reached, the temporary
// file is removed and the old target stays as it was.
//
// What makes it delicate is that the rename replaces whatever the name stands
// for. So the name is first followed through symbolic links to the file they
// lead to (the link stays a link, its file gets the new bytes), the temporary
// file is made in that file's own folder (a rename cannot cross file systems),
// a name that stands for a directory, device, FIFO or socket is refused before
// anything is opened, and the new file gets the old one's permission bits and,
// where allowed, its owner. The temporary name is short and has nothing of the
// target's name in it, so any name the file system takes for the target works.
#pragma once

#include "platform/ioresult.h"

#include <string>
#include <string_view>
#include <sys/types.h>

class TAtomicFile final {
public:
    explicit TAtomicFile(std::string target);
    // Removes the temporary file unless Commit succeeded.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Follows the target's links and creates the temporary file in the folder
    // of the file they lead to. Fails, creating nothing, when that name exists
    // and is not a regular file or the links go round (more than 40 hops).
    TIoResult Open();
    // Buffers bytes; once a write has failed every later call returns that failure.
    TIoResult Write(std::string_view bytes);
    // Flushes, syncs and closes the temporary file and renames it over the target.
    TIoResult Commit();

    // After a successful Open: whether a file stood under the target's name,
    // which Commit would replace.
    bool TargetExists() const { return m_targetExists; }
    // Before anything is opened: whether a regular file stands at target, its
    // links followed, so that writing there would replace it.
    static bool ReplacesFile(const std::string& target);

private:
    TIoResult CreateTemporary(const std::string& folder, mode_t mode);
    TIoResult Flush();
    void Discard();

    std::string m_target;    // as given; after Open, the file its links lead to
    std::string m_temporary;
    bool m_targetExists = false;
    int m_fd = -1;
    std::string m_buffer;
    TIoResult m_result;
};
