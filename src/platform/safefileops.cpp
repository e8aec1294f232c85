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
#include "platform/safefileops.h"

#include <cerrno>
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

int LinkAndUnlink(const std::string& from, const std::string& to)
{
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    if (unlink(from.c_str()) != 0) {
        const int error = errno;
        unlink(to.c_str());  // the old name still holds the file
        return error;
    }
    return 0;
}

// One no-replace rename step; 0 or an errno value.
int RenameStep(const std::string& from, const std::string& to)
{
#ifdef SYS_renameat2
    if (syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != ENOSYS && error != EINVAL)
        return error;
#endif
    return LinkAndUnlink(from, to);
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    return lstat(a.c_str(), &first) == 0 && lstat(b.c_str(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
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

int RenameThroughTemporary(const std::string& from, const std::string& to)
{
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string temporary = TemporaryNameBeside(from, random);
        const int error = RenameStep(from, temporary);
        if (error == EEXIST)
            continue;  // that temporary name is taken; draw another
        if (error != 0)
            return error;
        const int second = RenameStep(temporary, to);
        if (second == 0)
            return 0;
        // The target is a file of its own after all: give the old name back.
        RenameStep(temporary, from);
        return second;
    }
    return EEXIST;
}

} // namespace

int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (HasNul(from) || HasNul(to) || from.empty() || to.empty())
        return EINVAL;
    const int error = RenameStep(from, to);
    if (error == EEXIST && SameFile(from, to))
        return RenameThroughTemporary(from, to);
    return error;
}

int DeleteFile(const std::string& path)
{
    if (HasNul(path) || path.empty())
        return EINVAL;
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
        return errno;
    if (S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    return unlink(path.c_str()) == 0 ? 0 : errno;
}

} // namespace SafeFileOps
