// A temporary folder for test files, removed with everything in it when the
// test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class TTempDir final {
public:
    // Base ends with a separator. The default prefers tmpfs: tests rewrite
    // files many times, and a disk file system may flush each rewrite.
    explicit TTempDir(const std::string& Base = DefaultBase())
    {
        std::string pattern = Base + "quillon-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
    }
    ~TTempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return m_path; }

    // Writes Bytes to Name in the folder and returns the file's path.
    std::string Write(const std::string& Name, const std::vector<uint8_t>& Bytes) const
    {
        const std::string path = m_path + "/" + Name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
        return path;
    }

private:
    static std::string DefaultBase()
    {
        return std::filesystem::is_directory("/dev/shm") ? "/dev/shm/" : ::testing::TempDir();
    }

    std::string m_path;
};

// How many file descriptors this process holds: a reader that leaks one shows.
inline size_t OpenDescriptorCount()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}
