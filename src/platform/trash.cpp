// The steps of trashing one file, each through a descriptor of the folder it
// works in, so that a folder swapped for a link midway is not followed.
//
// The order is the one the file managers keep, and it keeps a crash harmless: the
// .trashinfo is made first with O_EXCL, which is how a name is claimed in the
// trash (two programs trashing at once cannot both claim it), and only then
// is the file moved. A crash between the two leaves an info file without its
// file, which file managers ignore; the other order would leave a file in the
// trash that nothing could restore.
#include "platform/trash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {
namespace {

constexpr int DirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;
// How many names a file may try in its trash before giving up: photo.jpg,
// photo.2.jpg, ... A trash holding that many files of one name is a trash to
// empty first.
constexpr int MaxNameTries = 10000;

// Makes path and the folders above it that are missing, each 0700 (the XDG
// base directory rules' mode for folders a program makes).
int MakeFolders(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        if (const int error = MakeFolders(path.substr(0, slash)); error != 0)
            return error;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// Makes the folder name in dir (0700) unless it exists, and checks that it is
// a folder of uid that is no link.
int OwnFolder(int dir, const std::string& name, unsigned uid)
{
    if (mkdirat(dir, name.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat status {};
    if (fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISLNK(status.st_mode))
        return ELOOP;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    return status.st_uid == uid ? 0 : EPERM;
}

// The top of the file system `device` is: the highest folder on the way up
// from path (absolute) that is still on it.
std::string TopOf(std::string path, dev_t device)
{
    while (path.size() > 1) {
        const size_t slash = path.rfind('/');
        const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
        struct stat status {};
        if (stat(parent.c_str(), &status) != 0 || status.st_dev != device)
            break;
        path = parent;
    }
    return path;
}

// The trash for a file on device: the home trash when it is on the same file
// system as the data folder, else the top-dir trash of its own.
int ChooseTrash(const std::string& directoryPath, dev_t device, TTrashPlace& place)
{
    const std::string dataHome = DataHome();
    if (!dataHome.empty() && MakeFolders(dataHome) == 0) {
        struct stat status {};
        if (stat(dataHome.c_str(), &status) == 0 && status.st_dev == device) {
            place.Root = dataHome + "/Trash";
            place.TopDir.clear();
            return MakeFolders(place.Root);
        }
    }
    place.TopDir = TopOf(directoryPath, device);
    return TopDirTrash(place.TopDir, unsigned(getuid()), place.Root);
}

// Percent-encodes path as a URL path: every byte but the unreserved ones and
// "/" becomes %XX, which also keeps line breaks out of the .trashinfo.
std::string Encoded(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 15];
        }
    }
    return encoded;
}

std::string InfoText(const std::string& path)
{
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + Encoded(path) + "\nDeletionDate=" + date + "\n";
}

// The try-th name for name in the trash: the name itself, then a number
// before its extension (photo.2.jpg), so that the file keeps its type.
std::string Candidate(const std::string& name, int attempt)
{
    if (attempt == 1)
        return name;
    const size_t dot = name.rfind('.');
    const size_t stemEnd = dot == std::string::npos || dot == 0 ? name.size() : dot;
    return name.substr(0, stemEnd) + "." + std::to_string(attempt) + name.substr(stemEnd);
}

// Makes info/<name>.trashinfo holding text, only when no file has that name.
// Returns 0, EEXIST when the name is taken, or another errno value (and then
// nothing is left behind).
int WriteInfo(int infoDir, const std::string& infoName, const std::string& text)
{
    const int fd = openat(infoDir, infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    size_t done = 0;
    int error = 0;
    while (done < text.size() && error == 0) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote > 0)
            done += size_t(wrote);
        else if (wrote < 0 && errno != EINTR)
            error = errno;
    }
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        unlinkat(infoDir, infoName.c_str(), 0);
    return error;
}

} // namespace

std::string DataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home && home[0] == '/' ? std::string(home) + "/.local/share" : std::string();
}

int TopDirTrash(const std::string& topDir, unsigned uid, std::string& root)
{
    const int top = open(topDir.c_str(), DirectoryFlags & ~O_NOFOLLOW);
    if (top < 0)
        return errno;
    const std::string user = std::to_string(uid);
    struct stat shared {};
    int error = 0;
    if (fstatat(top, ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX) != 0) {
        const int trash = openat(top, ".Trash", DirectoryFlags);
        error = trash < 0 ? errno : OwnFolder(trash, user, uid);
        if (trash >= 0)
            close(trash);
        root = topDir + (topDir == "/" ? "" : "/") + ".Trash/" + user;
    } else {
        error = OwnFolder(top, ".Trash-" + user, uid);
        root = topDir + (topDir == "/" ? "" : "/") + ".Trash-" + user;
    }
    close(top);
    return error;
}

int MoveToTrash(const SafeFileOps::TDirectory& directory, const std::string& name, TTrashPlace& place)
{
    SafeFileOps::TNameStat file;
    if (const int error = directory.Stat(name, file); error != 0)
        return error;
    const std::string directoryPath = directory.AbsolutePath();
    if (directoryPath.empty())
        return ENOENT;
    if (const int error = ChooseTrash(directoryPath, dev_t(file.Device), place); error != 0)
        return error;

    SafeFileOps::TDirectory trash, files, info;
    if (const int error = trash.Open(place.Root); error != 0)
        return error;
    const unsigned uid = unsigned(getuid());
    for (const char* folder : {"files", "info"})
        if (const int error = OwnFolder(trash.Descriptor(), folder, uid); error != 0)
            return error;
    if (const int error = files.Open(place.Root + "/files"); error != 0)
        return error;
    if (const int error = info.Open(place.Root + "/info"); error != 0)
        return error;

    const std::string path = directoryPath + (directoryPath == "/" ? "" : "/") + name;
    // Below the top, without the separator that follows it.
    const size_t topLength = place.TopDir == "/" ? 1 : place.TopDir.size() + 1;
    const std::string text = InfoText(place.TopDir.empty() ? path : path.substr(topLength));
    for (int attempt = 1; attempt <= MaxNameTries; ++attempt) {
        const std::string candidate = Candidate(name, attempt);
        const std::string infoName = candidate + ".trashinfo";
        const int claimed = WriteInfo(info.Descriptor(), infoName, text);
        if (claimed == EEXIST)
            continue;
        if (claimed != 0)
            return claimed;
        const int moved = directory.MoveNoReplace(name, files, candidate);
        if (moved == 0) {
            place.Name = candidate;
            return 0;
        }
        unlinkat(info.Descriptor(), infoName.c_str(), 0);
        // A file left in files/ without its info (a crash midway) keeps its name.
        if (moved != EEXIST)
            return moved;
    }
    return EEXIST;
}

} // namespace Trash
