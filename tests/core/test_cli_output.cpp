// A command whose output cannot be written has not done its job, however
// well the files fared: every command exits 2 when standard output is a full
// disk (/dev/full), also when the failure comes early and a later flush
// finds an empty buffer, as with output well past the stream's buffer.
#include "clirun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int FileCount = 300;  // lines enough to pass many a buffer's size

class CliOutput : public CliTest {
protected:
    void MakeFiles() override
    {
        const fs::path first = root / "tree/f000.jpg";
        fs::create_directories(first.parent_path());
        fs::copy_file(fs::path(QUILLON_TESTDATA_DIR) / "Pillow/Tests/images/hopper.jpg", first);
        for (int i = 1; i < FileCount; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%03d.jpg", i);
            fs::create_hard_link(first, root / "tree" / name);
        }
    }
};

TEST_F(CliOutput, EveryCommandThatCannotWriteItsOutputExits2)
{
    const std::string tree = Quoted(root / "tree");
    const std::string list = Quoted(root / "photos.crc");
    ASSERT_EQ(RunQuillonCli("generate --out " + list + " " + tree).ExitCode, 0);
    std::string files;
    for (const auto& item : fs::directory_iterator(root / "tree"))
        files += " " + Quoted(item.path());

    const std::pair<const char*, std::string> commands[] = {
        {"scan", "scan " + tree},
        {"verify", "verify --list " + list + " " + tree},
        {"examine", "examine" + files},
        {"generate", "generate --out " + Quoted(root / "again.crc") + " " + tree},
        {"report", "report wanted --list " + list + " " + tree},
        {"mark", "mark --action rename --list " + list + " " + tree},
        {"help", "scan --help"},
        {"version", "--version"},
    };
    for (const auto& [name, arguments] : commands) {
        SCOPED_TRACE(name);
        // The same command can write its output: it is the full disk that fails it.
        EXPECT_LT(RunQuillonCli(arguments + " >/dev/null").ExitCode, 2);
        EXPECT_EQ(RunQuillonCli(arguments + " >/dev/full").ExitCode, 2);
    }
}

// The same where the scan reads while it searches and writes as it goes: the
// first write that fails ends it.
class CliOutputWhileSearching : public CliOutput {
protected:
    TScratchPlace Place() const override { return spMemory; }
};

TEST_F(CliOutputWhileSearching, AScanThatCannotWriteItsOutputExits2)
{
    const std::string tree = Quoted(root / "tree");
    EXPECT_EQ(RunQuillonCli("scan " + tree + " >/dev/null").ExitCode, 0);
    EXPECT_EQ(RunQuillonCli("scan " + tree + " >/dev/full").ExitCode, 2);
}

} // namespace
