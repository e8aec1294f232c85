// Renaming without replacing, on every kernel and file system we meet.
//
// The kernel does it atomically with renameat2(RENAME_NOREPLACE). Old kernels
// lack the call (ENOSYS) and some file systems refuse the flag (EINVAL); there a
// hard link to the new name (which fails on an existing name) followed by
// removing the old name gives the same outcome, though not in one step.
//
// A change of letter case only is the hard case. On a file system that folds
// case, the new name "exists": it is the file itself, so a no-replace rename
// refuses. When the target turns out to be the very same file, the rename goes
// through a unique temporary name in the same directory: old name -> temporary
// -> new name, each step again refusing to replace. On a case-sensitive file
// system the same route is taken when the two names are hard links of one file;
// there the second step finds the other link and the file gets its old name back.
//
// Every step is a *at call on one directory descriptor: AT_FDCWD for the path
// forms, the descriptor of a TDirectory for its bare names.
#include "platform/safefileops.h"

#include "platform/filetimes.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <random>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <fcntl.h>

namespace SafeFileOps {
namespace {

bool HasNul(const std::string& name) { return name.find('\0') != std::string::npos; }

// One path component, and nothing that leads out of the directory.
bool IsBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos && !HasNul(name);
}

int LinkAndUnlink(int fromDir, const std::string& from, int toDir, const std::string& to)
{
    if (linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) != 0)
        return errno;
    if (unlinkat(fromDir, from.c_str(), 0) != 0) {
        const int error = errno;
        unlinkat(toDir, to.c_str(), 0);  // the old name still holds the file
        return error;
    }
    return 0;
}

// One no-replace rename step, from one directory to another (or the same);
// 0 or an errno value.
int MoveStep(int fromDir, const std::string& from, int toDir, const std::string& to)
{
#ifdef SYS_renameat2
    if (syscall(SYS_renameat2, fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != ENOSYS && error != EINVAL)
        return error;
#endif
    return LinkAndUnlink(fromDir, from, toDir, to);
}

int RenameStep(int dir, const std::string& from, const std::string& to)
{
    return MoveStep(dir, from, dir, to);
}

int StatName(int dir, const std::string& name, struct stat& status)
{
    return fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

bool SameFile(int dir, const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    return StatName(dir, a, first) == 0 && StatName(dir, b, second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

bool IsWriteProtected(const struct stat& status)
{
    return S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string TemporaryNameBeside(const std::string& path, std::random_device& random)
{
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const uint64_t tag = (uint64_t(random()) << 32) ^ random();
    char name[40];
    std::snprintf(name, sizeof name, ".quillon-rename-%016llx", static_cast<unsigned long long>(tag));
    return directory + name;
}

int RenameThroughTemporary(int dir, const std::string& from, const std::string& to)
{
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string temporary = TemporaryNameBeside(from, random);
        const int error = RenameStep(dir, from, temporary);
        if (error == EEXIST)
            continue;  // that temporary name is taken; draw another
        if (error != 0)
            return error;
        const int second = RenameStep(dir, temporary, to);
        if (second == 0)
            return 0;
        // The target is a file of its own after all: give the old name back.
        RenameStep(dir, temporary, from);
        return second;
    }
    return EEXIST;
}

int RenameIn(int dir, const std::string& from, const std::string& to)
{
    const int error = RenameStep(dir, from, to);
    if (error == EEXIST && SameFile(dir, from, to))
        return RenameThroughTemporary(dir, from, to);
    return error;
}

int DeleteIn(int dir, const std::string& name)
{
    struct stat status {};
    if (const int error = StatName(dir, name, status); error != 0)
        return error;
    if (IsWriteProtected(status))
        return EACCES;
    return unlinkat(dir, name.c_str(), 0) == 0 ? 0 : errno;
}

constexpr int DirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Opens a path too long for one open() from its first component to its last;
// each step is an openat in the directory the step before opened.
int OpenComponentwise(const std::string& path)
{
    int at = path[0] == '/' ? open("/", DirectoryFlags) : AT_FDCWD;
    if (path[0] == '/' && at < 0)
        return -1;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end == start) {
            ++start;
            continue;
        }
        const size_t next = path.find_first_not_of('/', end);
        const bool last = next == std::string::npos;
        const std::string component = path.substr(start, end - start);
        const int fd = openat(at, component.c_str(), DirectoryFlags | (last ? O_NOFOLLOW : 0));
        const int error = errno;
        if (at != AT_FDCWD)
            close(at);
        if (fd < 0) {
            errno = error;
            return -1;
        }
        at = fd;
        if (last)
            break;
        start = next;
    }
    return at == AT_FDCWD ? open(".", DirectoryFlags) : at;
}

} // namespace

int TDirectory::Open(const std::string& path)
{
    Close();
    if (HasNul(path))
        return EINVAL;
    const std::string where = path.empty() ? std::string("/") : path;
    const int fd = where.size() < PATH_MAX ? open(where.c_str(), DirectoryFlags | O_NOFOLLOW)
                                           : OpenComponentwise(where);
    if (fd < 0)
        return errno;
    m_fd = fd;
    return 0;
}

void TDirectory::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

int TDirectory::Stat(const std::string& name, TNameStat& stat) const
{
    if (!IsBareName(name))
        return EINVAL;
    struct stat status {};
    if (const int error = StatName(m_fd, name, status); error != 0)
        return error;
    stat.Regular = S_ISREG(status.st_mode);
    stat.WriteProtected = IsWriteProtected(status);
    stat.Device = uint64_t(status.st_dev);
    stat.Inode = uint64_t(status.st_ino);
    stat.Size = int64_t(status.st_size);
    stat.ModifiedNs = NanosecondsOf(status.st_mtim);
    stat.ChangedNs = NanosecondsOf(status.st_ctim);
    return 0;
}

int TDirectory::RenameNoReplace(const std::string& from, const std::string& to) const
{
    if (!IsBareName(from) || !IsBareName(to))
        return EINVAL;
    return RenameIn(m_fd, from, to);
}

int TDirectory::DeleteFile(const std::string& name) const
{
    if (!IsBareName(name))
        return EINVAL;
    return DeleteIn(m_fd, name);
}

int TDirectory::MoveNoReplace(const std::string& from, const TDirectory& target, const std::string& to) const
{
    if (!IsBareName(from) || !IsBareName(to))
        return EINVAL;
    return MoveStep(m_fd, from, target.m_fd, to);
}

std::string TDirectory::AbsolutePath() const
{
    // The kernel keeps the path of every open descriptor; /proc shows it.
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", m_fd);
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink(link, path.data(), path.size());
    if (m_fd < 0 || length <= 0 || size_t(length) >= path.size() || path[0] != '/')
        return {};
    path.resize(size_t(length));
    return path;
}

int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (HasNul(from) || HasNul(to) || from.empty() || to.empty())
        return EINVAL;
    return RenameIn(AT_FDCWD, from, to);
}

int DeleteFile(const std::string& path)
{
    if (HasNul(path) || path.empty())
        return EINVAL;
    return DeleteIn(AT_FDCWD, path);
}

} // namespace SafeFileOps
