// Ctrl-C and the progress line of quillon-cli scan. SIGINT during the
// examination must not kill the program: it prints the files examined so far
// as whole JSON lines and a last line saying it was stopped, then exits 130.
// The progress line goes to standard error only when that is a terminal: a
// pipe gets no byte of it, a pseudo-terminal gets the line and its erasure.
//
// The tree is thousands of hard links to one JPEG file of a few megabytes, so
// the examination reads long enough for a signal to land in its middle while
// the disk holds one file.
#include "clirun.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int FileCount = 2000;
constexpr size_t TrailingBytes = 4 << 20;

std::string ReadAll(int fd)
{
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0)
            text.append(chunk, size_t(got));
        else if (got < 0 && errno == EINTR)
            continue;
        else
            return text;  // end of file, or EIO once a terminal's last writer is gone
    }
}

// Whether the process has a file below dir open (the search opens only the
// folders): then it examines, with its SIGINT handling in place.
bool ExaminesBelow(pid_t pid, const std::string& dir)
{
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const fs::path target = fs::read_symlink(fd.path(), error);
        if (!error && target.string().rfind(dir, 0) == 0 && target.extension() == ".jpg")
            return true;
    }
    return false;
}

struct TChild {
    pid_t Pid = -1;
    int Out = -1;  // its standard output
    int Err = -1;  // its standard error: a pipe, or a terminal's master side
};

// Starts quillon-cli with arguments; standard error goes to errTarget.
TChild StartCli(const std::vector<std::string>& arguments, int errTarget, int errRead)
{
    std::vector<char*> argv{const_cast<char*>(QUILLON_CLI_PATH)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(errTarget, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        close(errTarget);
        close(errRead);
        execv(QUILLON_CLI_PATH, argv.data());
        _exit(127);
    }
    close(out[1]);
    close(errTarget);
    return {pid, out[0], errRead};
}

// Starts quillon-cli scan over dir; standard error goes to errTarget.
TChild StartScan(const std::string& dir, int errTarget, int errRead)
{
    return StartCli({"scan", dir}, errTarget, errRead);
}

int ExitCode(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class CliInterrupt : public CliTest {
protected:
    void MakeFiles() override
    {
        const fs::path first = root / "f0000.jpg";
        fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / "libjpeg-turbo/testimages/testorig.jpg", first);
        std::ofstream(first, std::ios::binary | std::ios::app) << std::string(TrailingBytes, '\0');
        for (int i = 1; i < FileCount; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%04d.jpg", i);
            fs::create_hard_link(first, root / name);
        }
    }

    // Starts a scan, interrupts it while it examines, and checks what it printed.
    void ExpectSigintPrintsTheFilesExaminedAndExits130()
    {
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        const TChild child = StartScan(root.string(), err[1], err[0]);
        ASSERT_GT(child.Pid, 0);
        // Bounded, so a scan that ends unseen fails the test instead of hanging it.
        for (int look = 0; look < 300000 && !ExaminesBelow(child.Pid, root.string()); ++look)
            usleep(200);
        kill(child.Pid, SIGINT);
        const std::string out = ReadAll(child.Out);
        const std::string errors = ReadAll(child.Err);
        close(child.Out);
        close(child.Err);
        EXPECT_EQ(ExitCode(child.Pid), 130);
        // A pipe never gets the progress line.
        EXPECT_EQ(errors, "");

        const std::vector<std::string> lines = OutputLines(out);
        ASSERT_FALSE(lines.empty());
        const std::string& summary = lines.back();
        const std::string stoppedAt = "{\"duplicates\": 0, \"stopped\": true, \"not_examined\": ";
        ASSERT_EQ(summary.rfind(stoppedAt, 0), 0u) << summary;
        const int notExamined = std::stoi(summary.substr(stoppedAt.size()));
        EXPECT_GT(notExamined, 0) << "the signal came after the last file";
        EXPECT_EQ(int(lines.size()) - 1 + notExamined, FileCount);
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind("{\"path\": ", 0), 0u) << lines[i];
            EXPECT_EQ(lines[i].back(), '}') << lines[i];
            EXPECT_NE(lines[i].find("\"header\": \"File header OK\""), std::string::npos) << lines[i];
        }
    }

    // Scans with standard error on a terminal, and checks what it drew there.
    void ExpectATerminalGetsTheProgressLineAndItsErasure()
    {
        int master = -1;
        int slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        const TChild child = StartScan(root.string(), slave, master);
        ASSERT_GT(child.Pid, 0);
        const std::string out = ReadAll(child.Out);
        close(child.Out);
        EXPECT_EQ(ExitCode(child.Pid), 0);
        const std::string terminal = ReadAll(master);
        close(master);

        EXPECT_EQ(int(OutputLines(out).size()), FileCount + 1);
        EXPECT_NE(terminal.find("\r\033[K["), std::string::npos) << terminal;
        EXPECT_NE(terminal.find("] examining "), std::string::npos) << terminal;
        EXPECT_NE(terminal.find(" of "), std::string::npos) << terminal;
        // The line is taken away at the end: nothing is left behind it.
        ASSERT_GE(terminal.size(), 4u);
        EXPECT_EQ(terminal.substr(terminal.size() - 4), "\r\033[K");
    }
};

TEST_F(CliInterrupt, SigintPrintsTheFilesExaminedAndExits130)
{
    ExpectSigintPrintsTheFilesExaminedAndExits130();
}

// The same where the files are examined while the search still lists them.
class CliInterruptWhileSearching : public CliInterrupt {
protected:
    TScratchPlace Place() const override { return spMemory; }
};

TEST_F(CliInterruptWhileSearching, SigintPrintsTheFilesExaminedAndExits130)
{
    ExpectSigintPrintsTheFilesExaminedAndExits130();
}

// Every command stops on SIGINT, SIGTERM and SIGHUP alike while it examines:
// exit 130, what it did until then as whole lines ending with one that says
// it stopped (report, which prints no partial report, prints nothing), the
// existing list as it was, no temporary file, and not a file deleted by a
// confirmed mark whose verification never ended.
TEST_F(CliInterrupt, EveryCommandStopsOnEverySignalAndKeepsEverything)
{
    // A list in which f0000.jpg has other figures: it is bad, so mark --yes
    // would delete it had its verification been allowed to end.
    ScratchDir lists;
    fs::create_directories(lists.Path() + "/source");
    fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / "Pillow/Tests/images/hopper.jpg",
                  lists.Path() + "/source/f0000.jpg");
    const std::string list = lists.Full("photos.crc");
    ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(list) + " " + Quoted(lists.Path() + "/source")).ExitCode, 0);
    const std::string oldList = lists.Write("old.crc", "the list the user keeps\r\n");

    std::vector<std::string> examine{"examine"};
    for (int i = 0; i < FileCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%04d.jpg", i);
        examine.push_back((root / name).string());
    }
    const std::string dir = root.string();
    const std::pair<const char*, std::vector<std::string>> commands[] = {
        {"scan", {"scan", dir}},
        {"verify", {"verify", "--list", list, dir}},
        {"generate", {"generate", "--out", oldList, dir}},
        {"report", {"report", "bad", "--list", list, dir}},
        {"mark", {"mark", "--action", "delete", "--yes", "--list", list, dir}},
        {"examine", examine},
    };
    for (const auto& [name, arguments] : commands) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(name) + " " + strsignal(signal));
            int err[2];
            ASSERT_EQ(pipe(err), 0);
            const TChild child = StartCli(arguments, err[1], err[0]);
            ASSERT_GT(child.Pid, 0);
            for (int look = 0; look < 300000 && !ExaminesBelow(child.Pid, dir); ++look)
                usleep(200);
            kill(child.Pid, signal);
            const std::string out = ReadAll(child.Out);
            ReadAll(child.Err);
            close(child.Out);
            close(child.Err);
            EXPECT_EQ(ExitCode(child.Pid), 130);

            const std::vector<std::string> lines = OutputLines(out);
            if (std::string(name) == "report") {
                EXPECT_EQ(out, "");
            } else {
                ASSERT_FALSE(lines.empty());
                EXPECT_NE(lines.back().find("\"stopped\": true"), std::string::npos) << lines.back();
            }
            for (const std::string& line : lines)
                EXPECT_EQ(line.back(), '}') << line;
            std::ifstream kept(oldList, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the list the user keeps\r\n");
            for (const std::string& folder : {dir, lists.Path()})
                for (const auto& item : fs::directory_iterator(folder))
                    EXPECT_NE(item.path().filename().string().rfind(".quillon-", 0), 0u) << item.path();
            EXPECT_TRUE(fs::exists(root / "f0000.jpg"));
        }
    }
}

TEST_F(CliInterrupt, ATerminalGetsTheProgressLineAndItsErasure)
{
    ExpectATerminalGetsTheProgressLineAndItsErasure();
}

TEST_F(CliInterruptWhileSearching, ATerminalGetsTheProgressLineAndItsErasure)
{
    ExpectATerminalGetsTheProgressLineAndItsErasure();
}

} // namespace
