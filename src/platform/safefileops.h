// Renaming and deleting the user's files without ever losing one. A plain
// rename(2) silently replaces whatever the new name already holds, so every
// rename here refuses an existing target; deleting refuses a file the user has
// write-protected, as the read-only attribute does on other systems.
//
// An action decided some time ago (on a file examined minutes before) must
// land on the file it was decided for. TDirectory holds the file's directory
// open, so that looking the name up, checking what it holds and acting on it
// all happen in that one directory, whatever becomes of the path meanwhile.
#pragma once

#include <cstdint>
#include <string>

namespace SafeFileOps {

// What a name in a directory holds, as lstat sees it (a link is not followed).
struct TNameStat {
    bool Regular = false;         // a regular file (not a link, directory or device)
    bool WriteProtected = false;  // a regular file without any write permission bit
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;       // modification time in nanoseconds since the epoch
    int64_t ChangedNs = 0;        // status-change time in nanoseconds since the epoch
};

// A directory held open by descriptor. Its operations take bare names (one
// path component): a name holding "/", or being empty, "." or "..", is refused
// with EINVAL, so nothing done through it can leave the directory.
class TDirectory final {
public:
    TDirectory() = default;
    ~TDirectory() { Close(); }
    TDirectory(const TDirectory&) = delete;
    TDirectory& operator=(const TDirectory&) = delete;

    // Opens the directory path names ("" is the root, as a file's Path is for
    // files in "/"). A symbolic link as the last component is refused (ENOTDIR),
    // so a folder swapped for a link is not entered; links further up the path
    // are followed as the search followed them. A path of PATH_MAX bytes or
    // more is opened one component at a time. Returns 0 or an errno value;
    // on failure nothing is open.
    int Open(const std::string& path);
    void Close();

    // What name holds now, without following a link. Returns 0 or an errno
    // value (ENOENT when nothing has that name).
    int Stat(const std::string& name, TNameStat& stat) const;
    // RenameNoReplace below, for two names in this directory.
    int RenameNoReplace(const std::string& from, const std::string& to) const;
    // DeleteFile below, for a name in this directory.
    int DeleteFile(const std::string& name) const;
    // Moves the file `from` of this directory to `to` in `target`, never
    // replacing a file there; both on one file system (EXDEV otherwise).
    // Returns 0 or an errno value; on failure the file stays where it was.
    int MoveNoReplace(const std::string& from, const TDirectory& target, const std::string& to) const;

    // The absolute path the kernel knows the open directory by (links
    // resolved), or "" when it cannot tell (the directory was removed).
    std::string AbsolutePath() const;
    // The descriptor, for the platform's own *at calls; -1 when not open.
    int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};

// Renames the file `from` to `to`, never replacing a file that `to` already
// names. A change of letter case only ("a.jpg" to "A.jpg") works whether or not
// the file system folds case. Returns 0 on success, else an errno value (EEXIST
// when `to` names another file); on failure the file keeps its old name.
int RenameNoReplace(const std::string& from, const std::string& to);

// Deletes the one file `path` names (a symbolic link itself, not its target).
// A file without any write permission bit is refused with EACCES, whoever asks.
// Returns 0 on success, else an errno value; on failure nothing changed.
int DeleteFile(const std::string& path);

} // namespace SafeFileOps
