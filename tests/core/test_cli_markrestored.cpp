// quillon-cli mark --yes while the user restores a bad photo from a backup
// with `cp -p`: the copy goes into the same inode and takes back the old size
// and modification time, so only the status-change time and the bytes tell
// that the file examined is no longer the file on disk. The photo must
// survive and be reported as skipped.
//
// The program is stopped (SIGSTOP) while it holds the bad photo open with
// part of it read, which is its examination (or, should that have been
// missed, the mark's own second read); the copy is made while it stands
// still, and it goes on. Either the mark's second read finds the good copy
// and skips the photo, or the examination's read was cut short by the copy
// and the photo is unreadable: never deleted. The photo is made large so that it stays open long
// enough to be seen.
#include "clirun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t TrailingBytes = 48 << 20;

// The read position of the process's descriptor open on path, or -1 when it
// has none open on it.
long long ReadPosition(pid_t pid, const fs::path& path)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    std::error_code error;
    for (const auto& fd : fs::directory_iterator(proc + "/fd", error)) {
        if (fs::read_symlink(fd.path(), error) != path || error)
            continue;
        std::ifstream info(proc + "/fdinfo/" + fd.path().filename().string());
        std::string field;
        long long position = -1;
        while (info >> field)
            if (field == "pos:" && info >> position)
                return position;
    }
    return -1;
}

class CliMarkRestored : public CliTest {
protected:
    // tree/photo.jpg is listed, then damaged by one byte near its start;
    // backup.jpg is the good copy the user puts back.
    void MakeFiles() override
    {
        CopyImage("testorig.jpg", "tree/photo.jpg");
        fs::permissions(root / "tree/photo.jpg", fs::perms::owner_write, fs::perm_options::add);
        std::ofstream(root / "tree/photo.jpg", std::ios::binary | std::ios::app) << std::string(TrailingBytes, 'q');
        ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(root / "list.crc") + " " + Quoted(root / "tree")).ExitCode,
                  0);
        fs::copy_file(root / "tree/photo.jpg", root / "backup.jpg");
        std::fstream photo(root / "tree/photo.jpg", std::ios::in | std::ios::out | std::ios::binary);
        photo.seekp(1000);
        photo.put('\x5A');
    }
};

TEST_F(CliMarkRestored, AGoodCopyPutBackWithItsTimesIsNotDeleted)
{
    const fs::path photo = root / "tree/photo.jpg";
    const std::string list = (root / "list.crc").string();
    const std::string tree = (root / "tree").string();
    const std::string outPath = (root / "out.jsonl").string();
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out, STDOUT_FILENO);
        execl(QUILLON_CLI_PATH, QUILLON_CLI_PATH, "mark", "--yes", "--action", "delete", "--list", list.c_str(),
              tree.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out);
    ASSERT_GT(pid, 0);

    bool caught = false;
    for (int look = 0; look < 500000 && !caught; ++look) {
        if (ReadPosition(pid, photo) <= 0) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                break;
            continue;
        }
        kill(pid, SIGSTOP);
        caught = ReadPosition(pid, photo) > 0;  // still open, not merely about to close
        if (caught) {
            EXPECT_EQ(std::system(("cp -p " + Quoted(root / "backup.jpg") + " " + Quoted(photo)).c_str()), 0);
        }
        kill(pid, SIGCONT);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::ifstream in(outPath);
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!caught)
        GTEST_SKIP() << "the photo was read too quickly to be seen open";

    ASSERT_TRUE(fs::exists(photo)) << output;
    EXPECT_EQ(fs::file_size(photo), fs::file_size(root / "backup.jpg"));
    const std::vector<std::string> lines = OutputLines(output);
    // Stopped inside a read of the examination, the copy's truncation can cut
    // that read short: the examination then finds the file changed under it
    // and calls it unreadable, which marks nothing either.
    if (lines.size() == 1 && lines[0].find("\"unreadable\": 1") != std::string::npos) {
        EXPECT_NE(lines[0].find("\"bad\": 0"), std::string::npos) << lines[0];
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        return;
    }
    ASSERT_EQ(lines.size(), 2u) << output;
    EXPECT_NE(lines[0].find("\"result\": \"skipped\""), std::string::npos) << lines[0];
    const bool agrees = lines[0].find("\"reason\": \"agrees with its line now\"") != std::string::npos;
    const bool changed = lines[0].find("\"reason\": \"changed since examined\"") != std::string::npos;
    EXPECT_TRUE(agrees || changed) << lines[0];
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

} // namespace
