#include "workers/readerthread.h"

#include "workers/wildcard.h"

#include "platform/dosdatetime.h"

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
    // followLink: open dir also when it is a symbolic link (a directory the
    // user listed); a subdirectory that has become a link since it was
    // enumerated is refused, so the walk cannot be led into a cycle.
    TDirStream(const std::string& dir, bool followLink)
    {
        const int fd = open(dir.empty() ? "/" : dir.c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
        if (fd < 0)
            return;
        m_dir = fdopendir(fd);
        if (!m_dir)
            close(fd);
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

// The directory as searched, without trailing separators: "/" becomes "",
// so that joining it with "/" and a name gives "/name".
std::string WithoutTrailingSeparator(std::string dir)
{
    while (!dir.empty() && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace

TReaderThread::TReaderThread(const std::vector<std::string>& Dirs, TFileList& Files,
                             std::string Pattern, bool Recursive)
    : FDirs(Dirs), FFiles(Files), FPattern(std::move(Pattern)), FRecursive(Recursive)
{
}

void TReaderThread::Execute()
{
    for (const std::string& dir : FDirs) {
        if (Terminated())
            return;
        // An empty line names no directory (it must not become the root).
        if (!dir.empty())
            ScanDirectory(WithoutTrailingSeparator(dir), true);
    }
}

void TReaderThread::ScanDirectory(const std::string& Dir, bool Listed)
{
    std::vector<std::string> subdirectories;
    {
        TDirStream stream(Dir, Listed);
        if (!stream.Get())
            return;
        const int dirFd = dirfd(stream.Get());
        while (!Terminated()) {
            const dirent* entry = readdir(stream.Get());
            if (!entry)
                break;
            const char* name = entry->d_name;
            if (name[0] == '.' || name[0] == '\0')
                continue;
            unsigned char type = entry->d_type;
            struct stat info {};
            bool haveInfo = false;
            if (type == DT_UNKNOWN) {
                if (fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                haveInfo = true;
                type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK
                                                      : S_ISREG(info.st_mode)  ? DT_REG
                                                                               : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                if (FRecursive)
                    subdirectories.emplace_back(name);
                continue;
            }
            if ((type != DT_REG && type != DT_LNK) || !WildcardMatch(FPattern, name))
                continue;
            // A link is looked through: listed when it names a regular file.
            if ((!haveInfo || type == DT_LNK) && fstatat(dirFd, name, &info, 0) != 0)
                continue;
            if (S_ISREG(info.st_mode))
                NewFileEntry(Dir, name, info);
        }
    }
    for (const std::string& name : subdirectories) {
        if (Terminated())
            return;
        ScanDirectory(Dir + '/' + name, false);
    }
}

void TReaderThread::NewFileEntry(const std::string& Dir, const char* Name, const struct stat& info)
{
    auto entry = std::make_unique<TFileEntry>();
    entry->Path = Dir;
    entry->Name = Name;
    entry->Size = int64_t(info.st_size);
    entry->Time = DosDateTime(info.st_mtim.tv_sec);
    int32_t attr = faArchive;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attr |= faReadOnly;
    if (Name[0] == '.')
        attr |= faHidden;
    entry->Attr = attr;
    FFiles.push_back(std::move(entry));
}
