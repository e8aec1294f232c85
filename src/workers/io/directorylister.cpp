/*
 * Lists one directory through a descriptor opened with O_DIRECTORY, reading entries with readdir
 * and statting names relative to that descriptor, so each name is looked up in the directory that
 * was opened. TDirStream owns the stream and closes it once. List fills a TDirectoryListing with
 * the matching regular files, each built by NewFileEntry, and with the subdirectory names when
 * recursive. Nothing throws: a failure to open or read is left in the listing's Error.
 */
#include "workers/io/directorylister.h"

#include "workers/algorithms/wildcard.h"

#include "platform/dosdatetime.h"
#include "platform/filetimes.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Attribute bits of a file entry.
enum : int32_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faArchive = 0x20,
};

// An open directory stream, closed exactly once on every way out.
class TDirStream final {
public:
    // On failure Get() is null and errno tells why.
    TDirStream(const std::string& dir, bool followLink)
    {
        // Without FollowLink, O_NOFOLLOW makes the open fail when Dir itself is a symbolic link.
        const int fd = open(dir.empty() ? "/" : dir.c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
        if (fd < 0)
            return;
        m_dir = fdopendir(fd);
        if (!m_dir) {
            // close may change errno, so the fdopendir error is saved and put back for the caller.
            const int error = errno;
            close(fd);
            errno = error;
        }
    }
    ~TDirStream()
    {
        if (m_dir)
            closedir(m_dir);
    }
    TDirStream(const TDirStream&) = delete;
    TDirStream& operator=(const TDirStream&) = delete;

    DIR* Get() const { return m_dir; }

private:
    DIR* m_dir = nullptr;
};

} // namespace

TDirectoryLister::TDirectoryLister(std::string Pattern, bool Recursive)
    : FPattern(std::move(Pattern)), FRecursive(Recursive)
{
}

TDirectoryListing TDirectoryLister::List(const std::string& Dir, bool FollowLink,
                                         const std::function<bool()>& Stopped) const
{
    TDirectoryListing listing;
    listing.Dir = Dir;
    TDirStream stream(Dir, FollowLink);
    if (!stream.Get()) {
        listing.Error = errno;
        return listing;
    }
    const int dirFd = dirfd(stream.Get());
    struct stat self {};
    if (fstat(dirFd, &self) == 0) {
        listing.Device = uint64_t(self.st_dev);
        listing.Inode = uint64_t(self.st_ino);
    }
    while (!Stopped()) {
        // readdir returns null both at the end and on an error; clearing errno first tells them
        // apart, 0 meaning the end.
        errno = 0;
        const dirent* entry = readdir(stream.Get());
        if (!entry) {
            listing.Error = errno;
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' || name[0] == '\0')
            continue;
        unsigned char type = entry->d_type;
        struct stat info {};
        bool haveInfo = false;
        // Where the file system gives DT_UNKNOWN, an fstatat that does not follow links supplies
        // the type, and an entry that vanished meanwhile is skipped.
        if (type == DT_UNKNOWN) {
            if (fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            haveInfo = true;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK
                                                  : S_ISREG(info.st_mode)  ? DT_REG
                                                                           : DT_UNKNOWN;
        }
        // Subdirectories are only named here; a link to a directory is DT_LNK and fails S_ISREG
        // below, so it is never walked.
        if (type == DT_DIR) {
            if (FRecursive)
                listing.Subdirectories.emplace_back(name);
            continue;
        }
        if ((type != DT_REG && type != DT_LNK) || !WildcardMatch(FPattern, name))
            continue;
        // A link is looked through: listed when it names a regular file.
        if ((!haveInfo || type == DT_LNK) && fstatat(dirFd, name, &info, 0) != 0)
            continue;
        // For a link, info is the followed stat, so the entry gets its target's size, times and
        // inode.
        if (S_ISREG(info.st_mode))
            listing.Files.push_back(NewFileEntry(Dir, name, info));
    }
    return listing;
}

std::unique_ptr<TFileEntry> TDirectoryLister::NewFileEntry(const std::string& Dir, const char* Name,
                                                           const struct stat& info)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = Dir;
    entry->Name = Name;
    entry->Size = int64_t(info.st_size);
    entry->Time = DosDateTime(info.st_mtim.tv_sec);
    entry->Device = uint64_t(info.st_dev);
    entry->Inode = uint64_t(info.st_ino);
    entry->ModifiedNs = NanosecondsOf(info.st_mtim);
    entry->ChangedNs = NanosecondsOf(info.st_ctim);
    // Every file gets faArchive, and faReadOnly only when no write bit is set for anyone, as with
    // mode 0444.
    int32_t attr = faArchive;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attr |= faReadOnly;
    if (Name[0] == '.')
        attr |= faHidden;
    entry->Attr = attr;
    return entry;
}
