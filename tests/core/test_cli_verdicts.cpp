// The verdicts a user acts on, end to end through quillon-cli on a real tree
// that holds what real archives hold: a file beyond 2 GiB, a file deeper than
// 255 bytes beside a neighbour its cut path would name, camera names repeated
// in three folders, a name with a line break, and a file that cannot be read.
// A list is made of the intact tree; then three files are damaged. Exactly
// those three must be bad, nothing intact may be, and a confirmed delete must
// remove exactly them.
#include "clirun.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int64_t BigSize = int64_t(3) << 30;
constexpr int64_t BigDamageAt = int64_t(5) << 29;  // 2.5 GiB

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void FlipByte(const fs::path& path, int64_t offset)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(offset);
    const char old = char(file.get());
    file.seekp(offset);
    file.put(char(old ^ 0x5A));
}

class Verdicts : public CliTest {
protected:
    void MakeFiles() override
    {
        // Root reads everything; the unreadable file needs another user.
        if (::geteuid() == 0)
            m_asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        ::chmod(root.c_str(), 0755);
        m_album = (root / "album").string();
        m_lists = (root / "lists").string();
        fs::create_directories(m_album);
        fs::create_directories(m_lists);
        ::chmod(m_lists.c_str(), 0777);

        const std::string photo = ReadFile(QUILLON_TESTDATA_DIR "/libjpeg-turbo/testimages/testorig.jpg");
        const std::string other = ReadFile(QUILLON_TESTDATA_DIR "/libjpeg-turbo/testimages/testimgint.jpg");
        const std::string third = ReadFile(QUILLON_TESTDATA_DIR "/Pillow/Tests/images/hopper.jpg");

        // A sparse file of 3 GiB that begins as a JPEG file.
        Put("big/IMG_BIG.JPG", photo);
        ASSERT_EQ(::truncate((m_album + "/big/IMG_BIG.JPG").c_str(), BigSize), 0);

        // The full path of the neighbour is exactly 255 bytes: a reader that
        // cut paths there would read it in place of the deep file.
        const size_t folderLength = 255 - (m_album.size() + 1) - std::string("photo.jpeg").size();
        m_deepDir = "deep/";
        while (m_deepDir.size() < folderLength) {
            const size_t left = folderLength - m_deepDir.size();
            size_t part = std::min<size_t>(left - 1, 100);
            if (left - (part + 1) == 1)
                --part;  // no room would be left for a last "x/"
            m_deepDir += std::string(part, 'd') + "/";
        }
        ASSERT_EQ(m_album.size() + 1 + m_deepDir.size() + std::string("photo.jpeg").size(), 255u);
        Put(m_deepDir + "photo.jpeg", third);
        Put(m_deepDir + "photo.jpeg.original-from-the-camera-card-2019.jpg", other);

        for (const char* year : {"2019", "2020", "2021"})
            Put(std::string(year) + "/IMG_0001.JPG", year == std::string("2019") ? photo
                                                     : year == std::string("2020") ? other
                                                                                   : third);
        Put("names/good.jpg", photo);
        Put("names/a\ngood.jpg", other);
        Put("locked/IMG_LOCK.JPG", third);
        // The user that runs the commands may delete in every folder.
        for (const auto& item : fs::recursive_directory_iterator(m_album))
            if (item.is_directory())
                ::chmod(item.path().c_str(), 0777);
        ::chmod((m_album + "/locked/IMG_LOCK.JPG").c_str(), 0);
    }

    void Put(const std::string& relative, const std::string& bytes) const
    {
        const fs::path path = fs::path(m_album) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    TCliRun Cli(const std::string& arguments) const
    {
        return RunShellCommand(m_asUser + Quoted(QUILLON_CLI_PATH) + " " + arguments + " 2>/dev/null");
    }

    // Path of every row line (below the album) with its status text.
    std::map<std::string, std::string> Statuses(const std::string& out) const
    {
        static const std::regex row(R"re("path": "((?:[^"\\]|\\.)*)".*"status_text": "([^"]*)")re");
        std::map<std::string, std::string> statuses;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, row))
                continue;
            std::string path = std::regex_replace(match[1].str(), std::regex(R"(\\u000a)"), "\n");
            statuses[path.substr(m_album.size() + 1)] = match[2];
        }
        return statuses;
    }

    std::set<std::string> FilesOnDisk() const
    {
        std::set<std::string> files;
        for (const auto& item : fs::recursive_directory_iterator(m_album))
            if (item.is_regular_file())
                files.insert(fs::relative(item.path(), m_album).string());
        return files;
    }

    std::string m_asUser;
    std::string m_album;
    std::string m_lists;
    std::string m_deepDir;
};

TEST_F(Verdicts, OnlyTheDamagedFilesAreBadAndOnlyTheyAreDeleted)
{
    const std::string list = Quoted(m_lists + "/album.crc");
    const std::string deepFile = m_deepDir + "photo.jpeg.original-from-the-camera-card-2019.jpg";

    // Two files cannot go into the list: it says so and exits 1.
    const TCliRun generated = Cli("generate --out " + list + " " + Quoted(m_album));
    EXPECT_EQ(generated.ExitCode, 1) << generated.Out;
    EXPECT_NE(generated.Out.find("\"left_out_unreadable\": 1"), std::string::npos) << generated.Out;
    EXPECT_NE(generated.Out.find("\"left_out_unnameable\": 1"), std::string::npos) << generated.Out;

    // The intact tree: nothing is bad.
    const std::map<std::string, std::string> intact = {
        {"big/IMG_BIG.JPG", ""},      {deepFile, ""},
        {"2019/IMG_0001.JPG", ""},    {"2020/IMG_0001.JPG", ""},
        {"2021/IMG_0001.JPG", ""},    {"names/good.jpg", ""},
        {"names/a\ngood.jpg", "unlisted"}, {"locked/IMG_LOCK.JPG", "unreadable"},
    };
    const TCliRun verified = Cli("verify --list " + list + " " + Quoted(m_album));
    EXPECT_EQ(verified.ExitCode, 1);
    EXPECT_EQ(Statuses(verified.Out), intact) << verified.Out;

    FlipByte(fs::path(m_album) / "big/IMG_BIG.JPG", BigDamageAt);
    FlipByte(fs::path(m_album) / "2020/IMG_0001.JPG", 300);
    FlipByte(fs::path(m_album) / deepFile, 300);
    std::map<std::string, std::string> damaged = intact;
    for (const std::string& name : {std::string("big/IMG_BIG.JPG"), std::string("2020/IMG_0001.JPG"), deepFile})
        damaged[name] = "CRC";
    const TCliRun checked = Cli("verify --list " + list + " " + Quoted(m_album));
    EXPECT_EQ(checked.ExitCode, 1);
    EXPECT_EQ(Statuses(checked.Out), damaged) << checked.Out;

    std::set<std::string> kept = FilesOnDisk();
    const TCliRun marked = Cli("mark --action delete --yes --list " + list + " " + Quoted(m_album));
    EXPECT_EQ(marked.ExitCode, 1) << marked.Out;
    for (const std::string& name : {std::string("big/IMG_BIG.JPG"), std::string("2020/IMG_0001.JPG"), deepFile})
        EXPECT_EQ(kept.erase(name), 1u) << name;
    EXPECT_EQ(FilesOnDisk(), kept) << marked.Out;
}

} // namespace
