// The temporary folder of every test that needs real files: made empty, and
// removed with all it holds when the test ends, also after a test has locked
// parts of it. It has a snapshot of its contents so a test can say "nothing
// else on disk changed", and a way to make a directory unwritable even for
// root (the immutable flag), since permission bits do not stop root.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Where the folder is made. spMemory (/dev/shm, where there is one) suits
// tests that rewrite files many times, since a disk file system may flush each
// rewrite; the system's temporary folder suits tests of renames, links and
// the immutable flag, which some memory file systems do not support.
enum TScratchPlace { spTempDir, spMemory };

class ScratchDir final {
public:
    explicit ScratchDir(TScratchPlace Place = spTempDir)
    {
        const std::filesystem::path base = Place == spMemory && std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "quillon-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~ScratchDir()
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path))
            Release(entry.path().string());
        Release(m_path);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Full(const std::string& name) const { return m_path + "/" + name; }

    // Writes a file whose content is its own name unless told otherwise, so a
    // snapshot shows which file ended up under which name. Returns its path.
    std::string Write(const std::string& name, const std::string& content = {}) const
    {
        std::ofstream(Full(name), std::ios::binary) << (content.empty() ? name : content);
        return Full(name);
    }
    // Writes exactly Bytes (none makes an empty file) and returns the path.
    std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(Full(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return Full(name);
    }
    void MakeDirectory(const std::string& name) const { std::filesystem::create_directory(Full(name)); }

    // Every file below the directory, by path relative to it, with its content;
    // a directory shows as "<dir>".
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> contents;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path)) {
            const std::string relative = std::filesystem::relative(entry.path(), m_path).string();
            if (entry.is_directory()) {
                contents[relative] = "<dir>";
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            contents[relative] = text.str();
        }
        return contents;
    }

    // Sets or clears the immutable flag (no rename, link, unlink or write in
    // or of it, for root too). Returns false where the file system or the
    // privileges do not allow it.
    static bool SetImmutable(const std::string& path, bool on)
    {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return done;
    }

    // Makes a directory refuse new, renamed and removed names: the immutable
    // flag where it can be set, else (not root) the permission bits. Returns
    // false when neither stops the current user.
    bool MakeUnwritable(const std::string& directory) const
    {
        if (SetImmutable(directory, true))
            return true;
        return geteuid() != 0 && chmod(directory.c_str(), 0555) == 0;
    }

private:
    static void Release(const std::string& path)
    {
        SetImmutable(path, false);
        struct stat status {};
        if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            chmod(path.c_str(), 0755);
    }

    std::string m_path;
};
