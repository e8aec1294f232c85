// quillon-cli generate, verify and report, run as processes over a small tree
// of real JPEG files: a generated list verifies the tree it came from, a
// changed or missing file shows in the summary, the exit code and the
// reports, and an unreadable list or bad usage is told by exit code 2.
#include "clirun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class CliLists : public CliTest {
protected:
    void MakeFiles() override
    {
        CopyImage("testorig.jpg", "tree/a.jpg");
        CopyImage("testimgint.jpg", "tree/sub/my pic.jpg");
        CopyImage("testorig.jpg", "tree/sub/b&c.jpg");
    }

    static std::string LastLine(const std::string& out)
    {
        const std::vector<std::string> lines = OutputLines(out);
        return lines.empty() ? std::string() : lines.back();
    }
};

TEST_F(CliLists, GeneratedListsVerifyTheirTreeInEveryLayout)
{
    const struct {
        const char* write;
        const char* read;
    } layouts[] = {{"text", "text"}, {"html", "text"}, {"html-table", "html"}};
    for (const auto& layout : layouts) {
        for (const char* kind : {"crc", "checksum", "32k"}) {
            const std::string list = Quoted(root / "list.crc");
            ASSERT_EQ(RunQuillonCli(std::string("generate --out ") + list + " --layout " + layout.write +
                                    " --kind " + kind + " " + Quoted(root / "tree"))
                          .ExitCode,
                      0);
            const TCliRun verify = RunQuillonCli(std::string("verify --list ") + list + " --layout " +
                                                 layout.read + " --kind " + kind + " " + Quoted(root / "tree"));
            EXPECT_EQ(verify.ExitCode, 0) << layout.write << " " << kind << "\n" << verify.Out;
            EXPECT_EQ(LastLine(verify.Out), "{\"list\": 3, \"verified\": 3, \"bad\": 0, \"unreadable\": 0, \"unlisted\": 0, \"renamed\": 0, "
                      "\"metadata_changed\": 0, \"ambiguous\": 0, \"missing\": 0, "
                      "\"unreadable_directories\": 0}");
            EXPECT_NE(verify.Out.find("\"list_index\": 0}"), std::string::npos);
        }
    }
}

TEST_F(CliLists, BadAndMissingFilesShowInSummaryExitCodeAndReports)
{
    const std::string list = Quoted(root / "list.crc");
    ASSERT_EQ(RunQuillonCli("generate --out " + list + " " + Quoted(root / "tree")).ExitCode, 0);
    std::ofstream(root / "tree/a.jpg", std::ios::app) << "damage";
    fs::remove(root / "tree/sub/b&c.jpg");

    const TCliRun verify = RunQuillonCli("verify --list " + list + " " + Quoted(root / "tree"));
    EXPECT_EQ(verify.ExitCode, 1);
    EXPECT_EQ(LastLine(verify.Out), "{\"list\": 3, \"verified\": 1, \"bad\": 1, \"unreadable\": 0, \"unlisted\": 0, \"renamed\": 0, "
              "\"metadata_changed\": 0, \"ambiguous\": 0, \"missing\": 1, "
              "\"unreadable_directories\": 0}");
    EXPECT_EQ(RunQuillonCli("verify --no-size-check --list " + list + " " + Quoted(root / "tree")).ExitCode, 1);

    // The report is printed, and its exit code tells what verify's does.
    const TCliRun bad = RunQuillonCli("report bad --list " + list + " " + Quoted(root / "tree"));
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_NE(bad.Out.find("Generated as: bad files list\r\nVerification: list.crc\r\n"), std::string::npos);
    EXPECT_NE(bad.Out.find("\r\na.jpg "), std::string::npos);
    EXPECT_EQ(bad.Out.find("b&c.jpg"), std::string::npos);
    EXPECT_NE(bad.Out.find("Count of files: 1   \r\n"), std::string::npos);

    const TCliRun wanted = RunQuillonCli("report wanted --list " + list + " " + Quoted(root / "tree"));
    EXPECT_NE(wanted.Out.find("\r\na.jpg "), std::string::npos);
    EXPECT_NE(wanted.Out.find("\r\nb&c.jpg "), std::string::npos);
    EXPECT_EQ(wanted.Out.find("my pic.jpg"), std::string::npos);
}

TEST_F(CliLists, UnreadableListsAndBadUsageExitTwo)
{
    const std::string tree = Quoted(root / "tree");
    EXPECT_EQ(RunQuillonCli("verify --list " + Quoted(root / "none.crc") + " " + tree).ExitCode, 2);
    EXPECT_EQ(RunQuillonCli("report missing --list " + Quoted(root) + " " + tree).ExitCode, 2);
    EXPECT_EQ(RunQuillonCli("verify " + tree).ExitCode, 2);
    EXPECT_EQ(RunQuillonCli("verify --list x --layout xml " + tree).ExitCode, 2);
    EXPECT_EQ(RunQuillonCli("generate --out x --layout csv " + tree).ExitCode, 2);
    EXPECT_EQ(RunQuillonCli("report all --list x " + tree).ExitCode, 2);
    // A target that cannot be written is a failed run, not a file to look at.
    EXPECT_EQ(RunQuillonCli("generate --out " + Quoted(root / "no/dir/list.crc") + " " + tree).ExitCode, 2);
}

// Exit code 0 only when every file found is verified and no line is missing;
// anything else a look at the files would find gives 1. Each case changes the
// tree after its list was generated.
TEST_F(CliLists, VerifyExitCodeTellsCleanFromAttention)
{
    const fs::path images = fs::path(QUILLON_TESTDATA_DIR) / "libjpeg-turbo/testimages";
    const struct {
        const char* Name;
        std::function<void(const fs::path& tree)> Change;
        int ExitCode;
    } cases[] = {
        {"unchanged", [](const fs::path&) {}, 0},
        {"renamed: found by its content, its line not missing",
         [](const fs::path& tree) { fs::rename(tree / "a.jpg", tree / "a2.jpg"); }, 0},
        {"renamed and changed: unlisted, and its line missing",
         [](const fs::path& tree) {
             fs::rename(tree / "a.jpg", tree / "a2.jpg");
             std::ofstream(tree / "a2.jpg", std::ios::app) << "x";
         },
         1},
        {"unlisted beside the listed",
         [&](const fs::path& tree) { fs::copy_file(images / "testimgint.jpg", tree / "new.jpg"); }, 1},
        {"damaged", [](const fs::path& tree) { std::ofstream(tree / "a.jpg", std::ios::app) << "x"; }, 1},
        {"missing", [](const fs::path& tree) { fs::remove(tree / "sub/my pic.jpg"); }, 1},
    };
    const std::string list = Quoted(root / "list.crc");
    ASSERT_EQ(RunQuillonCli("generate --out " + list + " " + Quoted(root / "tree")).ExitCode, 0);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const fs::path tree = root / test.Name;
        fs::copy(root / "tree", tree, fs::copy_options::recursive);
        test.Change(tree);
        const TCliRun verify = RunQuillonCli("verify --list " + list + " " + Quoted(tree));
        EXPECT_EQ(verify.ExitCode, test.ExitCode) << verify.Out;
    }
}

// A list that yields no line would verify nothing and exit 0, passing any
// damage; a FIFO or a device would block or never end. Each must fail at
// once with exit code 2 and say why on standard error.
TEST_F(CliLists, ListsWithoutLinesAndNonRegularFilesExitTwoAndSayWhy)
{
    const std::string tree = Quoted(root / "tree");
    const fs::path list = root / "list.crc";
    ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(list) + " " + tree).ExitCode, 0);
    std::ofstream(root / "empty.crc");
    std::ofstream(root / "binary.crc", std::ios::binary) << std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x02", 14);
    const fs::path fifo = root / "list.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"--list " + Quoted(root / "empty.crc"), "No verification lines found in " + (root / "empty.crc").string()},
        {"--list " + Quoted(root / "binary.crc"), "No verification lines found in " + (root / "binary.crc").string()},
        {"--layout html --list " + Quoted(list), "No verification lines found in " + list.string()},
        {"--list /dev/zero", "/dev/zero: Not a regular file (character device)"},
        {"--list " + Quoted(fifo), fifo.string() + ": Not a regular file (FIFO)"},
        {"--list " + Quoted(root), root.string() + ": Is a directory"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"verify ", "report bad "}) {
            SCOPED_TRACE(command + c.arguments);
            // The guard turns a hang into a failure (exit 124) instead of a stuck test.
            const TCliRun run = RunShellCommand(std::string("timeout 60 '") + QUILLON_CLI_PATH + "' " + command +
                                                c.arguments + " " + tree + " 2>&1 >/dev/null");
            EXPECT_EQ(run.ExitCode, 2);
            EXPECT_EQ(run.Out, "quillon-cli: " + c.message + "\n");
        }
    }
}

} // namespace

namespace {

// SFV both ways: our own SFV verifies its tree (sizes are not compared, so a
// file whose CRC stays equal is verified even with --kind checksum given),
// and a damaged file is bad by its CRC alone.
TEST_F(CliLists, SfvListsAreWrittenAndReadBack)
{
    const std::string list = Quoted(root / "list.sfv");
    ASSERT_EQ(RunQuillonCli("generate --layout sfv --kind 32k --out " + list + " " + Quoted(root / "tree")).ExitCode,
              0);
    std::ifstream written(root / "list.sfv", std::ios::binary);
    std::stringstream bytes;
    bytes << written.rdbuf();
    EXPECT_NE(bytes.str().find("\r\nmy pic.jpg "), std::string::npos) << bytes.str();
    EXPECT_EQ(bytes.str().find(" 1,"), std::string::npos) << bytes.str();

    const TCliRun verify =
        RunQuillonCli("verify --layout sfv --kind checksum --list " + list + " " + Quoted(root / "tree"));
    EXPECT_EQ(verify.ExitCode, 0) << verify.Out;
    EXPECT_EQ(LastLine(verify.Out), "{\"list\": 3, \"verified\": 3, \"bad\": 0, \"unreadable\": 0, \"unlisted\": 0, "
                                    "\"renamed\": 0, \"metadata_changed\": 0, \"ambiguous\": 0, \"missing\": 0, "
                                    "\"unreadable_directories\": 0}");

    std::fstream damaged(root / "tree/a.jpg", std::ios::in | std::ios::out | std::ios::binary);
    damaged.seekp(300);
    damaged.put('\x55');
    damaged.close();
    const TCliRun bad = RunQuillonCli("verify --layout sfv --list " + list + " " + Quoted(root / "tree"));
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_NE(bad.Out.find("\"bad\": 1,"), std::string::npos) << bad.Out;
}

// Lists written by rhash --sfv (names with paths below the searched folder,
// comment lines with sizes and times) verify every file of the test corpus.
TEST_F(CliLists, RhashSfvOfTheTestCorpusVerifiesEveryFile)
{
    if (RunShellCommand("command -v rhash").Out.empty())
        GTEST_SKIP() << "rhash is not installed (Debian package rhash); the SFV interchange test needs it";
    const std::string corpus = Quoted(QUILLON_TESTDATA_DIR);
    const std::string list = (root / "corpus.sfv").string();
    // The files the search takes (*.JPG*, letter case ignored), by their path
    // below the corpus folder.
    ASSERT_EQ(RunShellCommand("cd " + corpus + " && find . -type f -iname '*.jpg*' -printf '%P\\0' | xargs -0 rhash --sfv > " +
                              Quoted(list) + " && echo ok")
                  .Out,
              "ok\n");
    const TCliRun verify = RunQuillonCli("verify --layout sfv --list " + Quoted(list) + " " + corpus);
    const std::vector<std::string> lines = OutputLines(verify.Out);
    ASSERT_GT(lines.size(), 300u);
    size_t files = 0;
    for (const std::string& line : lines) {
        if (line.find("\"path\"") == std::string::npos)
            continue;
        ++files;
        EXPECT_NE(line.find("\"status\": 5,"), std::string::npos) << line;  // fsVerified
    }
    EXPECT_GT(files, 300u);
    EXPECT_NE(LastLine(verify.Out).find("\"bad\": 0, \"unreadable\": 0, \"unlisted\": 0, \"renamed\": 0, "
                                         "\"metadata_changed\": 0, \"ambiguous\": 0, \"missing\": 0"),
              std::string::npos)
        << LastLine(verify.Out);
}

// generate --image-crc writes the field that verify reads back, in a list
// that still verifies; --layout csv-results writes one row per file.
TEST_F(CliLists, ImageCrcColumnAndResultsCsv)
{
    const std::string list = Quoted(root / "list.crc");
    ASSERT_EQ(RunQuillonCli("generate --image-crc --out " + list + " " + Quoted(root / "tree")).ExitCode, 0);
    std::ifstream written(root / "list.crc", std::ios::binary);
    std::stringstream bytes;
    bytes << written.rdbuf();
    EXPECT_NE(bytes.str().find("  image2:"), std::string::npos) << bytes.str();
    EXPECT_EQ(RunQuillonCli("verify --list " + list + " " + Quoted(root / "tree")).ExitCode, 0);

    const std::string csv = Quoted(root / "results.csv");
    const TCliRun results = RunQuillonCli("generate --layout csv-results --out " + csv + " " + Quoted(root / "tree"));
    EXPECT_EQ(results.ExitCode, 0) << results.Out;
    std::ifstream rows(root / "results.csv", std::ios::binary);
    std::stringstream table;
    table << rows.rdbuf();
    EXPECT_EQ(table.str().substr(0, table.str().find("\r\n")),
              "path,name,size,width,height,CRC-32,checksum,32K checksum,status,decode verdict");
    EXPECT_NE(table.str().find("," + std::string("my pic.jpg") + ","), std::string::npos) << table.str();
    EXPECT_NE(table.str().find(",b&c.jpg,"), std::string::npos) << table.str();
    size_t rowCount = 0;
    for (size_t at = 0; (at = table.str().find("\r\n", at)) != std::string::npos; at += 2)
        ++rowCount;
    EXPECT_EQ(rowCount, 4u);
}

} // namespace
