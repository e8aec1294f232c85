// quillon-cli scan, run as a process over a small tree of real JPEG files: the
// whole pipeline must run headless, print every entry in the final list order
// with the keys scripts rely on, give the duplicate count last, and tell bad
// usage by its exit code.
#include "clirun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CliScan : public CliTest {
protected:
    void MakeFiles() override
    {
        CopyImage("testorig.jpg", "a.jpg");
        CopyImage("testorig.jpg", "b/A.JPG");
        CopyImage("testimgint.jpg", "b/c.jpg");
        std::ofstream(root / "b/broken.jpg") << "not a jpeg";
    }

    static std::vector<std::string> Lines(const std::string& out) { return OutputLines(out); }
};

bool Has(const std::string& line, const std::string& member)
{
    return line.find(member) != std::string::npos;
}

TEST_F(CliScan, PrintsEveryEntryInTheFinalOrderThenTheDuplicateCount)
{
    const TCliRun run = RunQuillonCli("scan --sort 1 --duplicates name " + Quoted(root));
    ASSERT_EQ(run.ExitCode, 0);
    const auto lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 5u);
    // Order 1: by name (ASCII case folded), then path.
    EXPECT_TRUE(Has(lines[0], "\"path\": \"" + (root / "a.jpg").string() + "\""));
    EXPECT_TRUE(Has(lines[1], "\"name\": \"A.JPG\""));
    EXPECT_TRUE(Has(lines[2], "\"name\": \"broken.jpg\""));
    EXPECT_TRUE(Has(lines[3], "\"name\": \"c.jpg\""));
    for (size_t i = 0; i < 4; ++i) {
        for (const char* key : {"\"size\": ", "\"status\": 0", "\"status_text\": \"-\"", "\"header\": ",
                                "\"width\": ", "\"height\": ", "\"crc32\": ", "\"checksum\": ",
                                "\"checksum32k\": ", "\"duplicate_flags\": ", "\"next_duplicate\": ",
                                "\"prev_duplicate\": "})
            EXPECT_TRUE(Has(lines[i], key)) << key << " in " << lines[i];
    }
    EXPECT_TRUE(Has(lines[0], "\"header\": \"File header OK\""));
    EXPECT_TRUE(Has(lines[2], "\"header\": \"Not a JPEG file\""));
    // The two copies form one chain sharing everything.
    EXPECT_TRUE(Has(lines[0], "\"duplicate_flags\": 31, \"next_duplicate\": 1, \"prev_duplicate\": -1"));
    EXPECT_TRUE(Has(lines[1], "\"duplicate_flags\": 31, \"next_duplicate\": -1, \"prev_duplicate\": 0"));
    EXPECT_EQ(lines[4], "{\"duplicates\": 1}");
}

TEST_F(CliScan, OptionsReachTheSearch)
{
    const TCliRun flat = RunQuillonCli("scan --no-recurse " + Quoted(root));
    EXPECT_EQ(Lines(flat.Out).size(), 2u);
    const TCliRun pattern = RunQuillonCli("scan --pattern 'c.*' " + Quoted(root));
    ASSERT_EQ(Lines(pattern.Out).size(), 2u);
    EXPECT_TRUE(Has(pattern.Out, "\"name\": \"c.jpg\""));
    const TCliRun bySize = RunQuillonCli("scan --sort 4 --duplicates size " + Quoted(root));
    const auto lines = Lines(bySize.Out);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(Has(lines[3], "\"name\": \"broken.jpg\""));  // the smallest last
    EXPECT_EQ(lines[4], "{\"duplicates\": 1}");
}

// A folder named together with one of its subfolders, or twice, is searched
// once: each file has one line, so no copy can hide a missing photo.
TEST_F(CliScan, FolderListedWithItsSubfolderGivesEachFileOnce)
{
    const TCliRun run = RunQuillonCli("scan " + Quoted(root / "b") + " " + Quoted(root) + " " + Quoted(root));
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_EQ(Lines(run.Out).size(), 5u);
}

TEST_F(CliScan, NameThatIsNotUtf8StaysValidJson)
{
    fs::copy_file(root / "a.jpg", root / "caf\xe9.jpg");
    const TCliRun run = RunQuillonCli("scan --pattern 'caf*' " + Quoted(root));
    ASSERT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(Has(run.Out, "\"name\": \"caf\xEF\xBF\xBD.jpg\""));
    EXPECT_TRUE(Has(run.Out, "\"header\": \"File header OK\""));
}

// Two names that differ only in bytes that are not UTF-8 read alike as text,
// so each line also carries the exact bytes of its path and name; a name that
// is valid UTF-8 gets no such member.
TEST_F(CliScan, NamesThatAreNotUtf8KeepTheirExactBytes)
{
    fs::create_directories(root / "odd");
    fs::copy_file(root / "a.jpg", root / "odd/caf\xe9.jpg");    // Latin-1 e acute
    fs::copy_file(root / "a.jpg", root / "odd/caf\xe8.jpg");    // Latin-1 e grave
    fs::copy_file(root / "a.jpg", root / "odd/caf\xc3\xa9.jpg");  // UTF-8 e acute
    const TCliRun run = RunQuillonCli("scan " + Quoted(root / "odd"));
    ASSERT_EQ(run.ExitCode, 0);
    const auto lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 4u);
    // Sorted on full path bytes: C3, E8, E9.
    EXPECT_TRUE(Has(lines[0], "\"name\": \"caf\xC3\xA9.jpg\", \"size\": "));
    EXPECT_FALSE(Has(lines[0], "_bytes"));
    // The bytes as coreutils' base64 encodes them, an encoder of its own.
    const auto base64 = [](const std::string& bytes) {
        return RunShellCommand("printf '%s' '" + bytes + "' | base64 -w0").Out;
    };
    for (const auto& [line, name] : {std::pair{lines[1], std::string("caf\xe8.jpg")},
                                     std::pair{lines[2], std::string("caf\xe9.jpg")}}) {
        EXPECT_TRUE(Has(line, "\"name\": \"caf\xEF\xBF\xBD.jpg\", \"name_bytes\": \"" + base64(name) + "\", "))
            << line;
        EXPECT_TRUE(Has(line, "\"path_bytes\": \"" + base64((root / "odd" / name).string()) + "\", ")) << line;
    }
}

TEST_F(CliScan, BadUsageExitsTwo)
{
    for (const char* arguments : {"scan", "scan --sort 5 /tmp", "scan --duplicates crc /tmp",
                                  "scan --frobnicate /tmp", "scan --pattern"})
        EXPECT_EQ(RunQuillonCli(arguments).ExitCode, 2) << arguments;
    // A directory that does not exist is no empty tree.
    const TCliRun missing = RunQuillonCli("scan /no/such/dir");
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_EQ(missing.Out, "");
}

// A file the user may not read is listed by the search but cannot be
// examined: its line says so, names the cause, keeps the listed size and has
// no figure. Root reads any file, so the scan then runs as user 65534.
TEST_F(CliScan, FileWithoutReadAccessIsUnreadableWithoutFigures)
{
    const fs::path file = root / "private.jpg";
    std::ofstream(file) << "\xff\xd8\xff\xd9 private";
    std::string asUser;
    if (::geteuid() == 0) {
        if (::system("setpriv --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "setpriv is needed to run as another user";
        asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        fs::permissions(root, fs::perms(0755));
        fs::permissions(file, fs::perms(0600));
    } else {
        fs::permissions(file, fs::perms::none);
    }
    const TCliRun run = RunShellCommand(asUser + "'" + QUILLON_CLI_PATH + "' scan --no-recurse " + Quoted(root)
                                        + " 2>/dev/null");
    const auto lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 3u) << run.Out;
    const std::string& line = Has(lines[0], "private.jpg") ? lines[0] : lines[1];
    const std::string& other = Has(lines[0], "private.jpg") ? lines[1] : lines[0];
    EXPECT_TRUE(Has(line, "\"size\": 12, ")) << line;
    EXPECT_TRUE(Has(line, "\"header\": \"File " + file.string() + " could not be opened: Permission denied\", "
                          "\"unreadable\": true, \"width\": null, \"height\": null, \"crc32\": null, "
                          "\"checksum\": null, \"checksum32k\": null, "))
        << line;
    EXPECT_TRUE(Has(other, "\"header\": \"File header OK\", \"width\": 227, ")) << other;
    EXPECT_FALSE(Has(other, "unreadable")) << other;
}

// After "--" every argument is a directory, even one whose name looks like an
// option.
TEST_F(CliScan, DirectoriesAfterTheSeparatorAreNeverOptions)
{
    fs::create_directories(root / "--sort");
    fs::copy_file(root / "a.jpg", root / "--sort/d.jpg");
    const TCliRun run = RunShellCommand("cd " + Quoted(root) + " && '" + QUILLON_CLI_PATH
                                        + "' scan --no-recurse -- --sort");
    ASSERT_EQ(run.ExitCode, 0);
    ASSERT_EQ(Lines(run.Out).size(), 2u);
    EXPECT_TRUE(Has(run.Out, "\"path\": \"--sort/d.jpg\""));
}

// A scan with no duplicates to mark examines the files while the search still
// lists them, where the storage lets them be read as listed (a memory file
// system does); one that marks duplicates runs the whole pipeline first. Both
// print the same lines in the same order and end with the same exit code,
// whatever the order and options. The folder names make the walk order
// differ from every list order.
class CliScanWhileSearching : public CliTest {
protected:
    TScratchPlace Place() const override { return spMemory; }
    void MakeFiles() override
    {
        CopyImage("testorig.jpg", "a/x.jpg");
        CopyImage("testimgint.jpg", "a b/y.jpg");
        CopyImage("testorig.jpg", "a-2/Z.JPG");
        CopyImage("testimgint.jpg", "a/sub/w.jpg");
        CopyImage("testorig.jpg", "a b/cut.jpg");
        fs::resize_file(root / "a b/cut.jpg", fs::file_size(root / "a b/cut.jpg") / 2);
        std::ofstream(root / "a/sub/broken.jpg") << "not a jpeg";
    }
};

TEST_F(CliScanWhileSearching, GivesTheLinesAndExitCodeOfTheWholePipeline)
{
    for (const std::string options : {"", "--sort 1", "--sort 3", "--sort 4", "--decode", "--hash md5,sha256",
                                      "--pattern 'w*'"}) {
        SCOPED_TRACE(options);
        const TCliRun streamed = RunQuillonCli("scan " + options + " " + Quoted(root));
        const TCliRun whole = RunQuillonCli("scan --duplicates name " + options + " " + Quoted(root));
        EXPECT_EQ(streamed.ExitCode, whole.ExitCode);
        EXPECT_EQ(streamed.Out, whole.Out);
        EXPECT_GT(OutputLines(streamed.Out).size(), 1u);
    }
    EXPECT_EQ(RunQuillonCli("scan --decode " + Quoted(root)).ExitCode, 1);
}

} // namespace
