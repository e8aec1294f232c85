// md5sum/sha*sum lists through quillon-cli against coreutils itself: lists the
// tools wrote (text and binary mode, tagged, escaped names) verify the tree
// and find a damaged file; lists the program writes pass the tools' own
// "-c --strict" in the list's folder, names with blanks, a backslash and a
// line break included; scan, examine and verify print the hashes the tools
// compute, and a file that cannot be read prints none.
#include "clirun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* const Tools[] = {"md5sum", "sha1sum", "sha256sum", "sha512sum"};

class CliHashLists : public CliTest {
protected:
    void MakeFiles() override
    {
        CopyImage("testorig.jpg", "tree/a.jpg");
        CopyImage("testimgint.jpg", "tree/sub/my pic.jpg");
        CopyImage("testimgari.jpg", "tree/sub/back\\slash.jpg");
        CopyImage("monkey12.jpg", "tree/odd\nname.jpg");
    }

    // Runs a shell command in the tree folder; its exit code and output.
    TCliRun InTree(const std::string& command) const
    {
        return RunShellCommand("cd " + Quoted(root / "tree") + " && " + command + " 2>/dev/null");
    }

    // The hash the tool computes for the file at relative (below the tree).
    std::string ToolHash(const std::string& tool, const std::string& relative) const
    {
        const std::string out = InTree(tool + " < " + Quoted(relative)).Out;
        return out.substr(0, out.find(' '));
    }

    static void Damage(const fs::path& file)
    {
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(2000);
        bytes.put('\x5a');
    }
};

TEST_F(CliHashLists, ListsTheToolsWroteVerifyAndFindADamagedFile)
{
    const struct {
        const char* Command;  // run in the tree over every photo
        const char* Layout;
    } lists[] = {
        {"md5sum", "md5sum"},
        {"sha1sum -b", "sha1sum"},
        {"sha256sum", "sha256sum"},
        {"sha256sum --tag", "sha256sum"},
        {"sha512sum --tag", "sha512sum"},
    };
    for (const auto& list : lists) {
        RenewRoot();
        ASSERT_EQ(InTree(std::string("find . -name '*.jpg' -print0 | xargs -0 ") + list.Command + " > ../LIST")
                      .ExitCode,
                  0);
        fs::rename(root / "LIST", root / "tree/LIST");
        const std::string verify =
            std::string("verify --list ") + Quoted(root / "tree/LIST") + " --layout " + list.Layout + " " + Quoted(root / "tree");
        const TCliRun intact = RunQuillonCli(verify);
        EXPECT_EQ(intact.ExitCode, 0) << list.Command << "\n" << intact.Out;
        EXPECT_NE(intact.Out.find("\"verified\": 4, \"bad\": 0"), std::string::npos) << list.Command << intact.Out;

        Damage(root / "tree/sub/my pic.jpg");
        const TCliRun damaged = RunQuillonCli(verify);
        EXPECT_EQ(damaged.ExitCode, 1) << list.Command;
        EXPECT_NE(damaged.Out.find("\"verified\": 3, \"bad\": 1"), std::string::npos) << list.Command << damaged.Out;
    }
}

TEST_F(CliHashLists, WrittenListsPassTheToolsStrictCheckAndReadBack)
{
    for (const char* tool : Tools) {
        for (const bool tagged : {false, true}) {
            const std::string layout = tool;
            const std::string list = Quoted(root / "tree/LIST");
            const TCliRun written = RunQuillonCli("generate --out " + list + " --layout " + layout
                                                  + (tagged ? " --tag " : " ") + Quoted(root / "tree"));
            ASSERT_EQ(written.ExitCode, 0) << layout << written.Out;
            const TCliRun checked = InTree(layout + " -c --strict LIST");
            EXPECT_EQ(checked.ExitCode, 0) << layout << (tagged ? " --tag" : "") << "\n" << checked.Out;
            EXPECT_EQ(OutputLines(checked.Out).size(), 4u) << checked.Out;

            const TCliRun verify =
                RunQuillonCli("verify --list " + list + " --layout " + layout + " " + Quoted(root / "tree"));
            EXPECT_EQ(verify.ExitCode, 0) << layout << verify.Out;
        }
    }
    // Byte for byte the tool's own list (it sorts as find lists, so compare sorted).
    ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(root / "tree/LIST") + " --layout sha256sum "
                            + Quoted(root / "tree")).ExitCode,
              0);
    const std::string ours = InTree("sort LIST").Out;
    const std::string theirs =
        InTree("find . -name '*.jpg' -printf '%P\\0' | xargs -0 sha256sum | sort").Out;
    EXPECT_EQ(ours, theirs);
}

TEST_F(CliHashLists, ScanExamineAndVerifyPrintTheToolsHashes)
{
    const std::string expected = ToolHash("sha256sum", "sub/my pic.jpg");
    const std::string md5 = ToolHash("md5sum", "sub/my pic.jpg");
    ASSERT_EQ(expected.size(), 64u);

    const TCliRun scan = RunQuillonCli("scan --hash sha256,md5 " + Quoted(root / "tree"));
    EXPECT_EQ(scan.ExitCode, 0);
    EXPECT_NE(scan.Out.find("\"md5\": \"" + md5 + "\", \"sha256\": \"" + expected + "\""), std::string::npos)
        << scan.Out;
    EXPECT_EQ(scan.Out.find("\"sha1\""), std::string::npos) << "only the hashes asked for";

    const TCliRun examine = RunQuillonCli("examine --hash sha256 " + Quoted(root / "tree/sub/my pic.jpg") + " "
                                          + Quoted(root / "tree/missing.jpg"));
    const std::vector<std::string> lines = OutputLines(examine.Out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"sha256\": \"" + expected + "\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"sha256\": null"), std::string::npos) << "no hash of a file never read: " << lines[1];

    // A SHA-1 list: verify prints its hash (and the asked MD5), no other.
    ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(root / "tree/SHA1SUMS") + " --layout sha1sum "
                            + Quoted(root / "tree")).ExitCode,
              0);
    const TCliRun verify = RunQuillonCli("verify --hash md5 --list " + Quoted(root / "tree/SHA1SUMS")
                                         + " --layout sha1sum " + Quoted(root / "tree"));
    EXPECT_EQ(verify.ExitCode, 0) << verify.Out;
    EXPECT_NE(verify.Out.find("\"md5\": \"" + md5 + "\", \"sha1\": \"" + ToolHash("sha1sum", "sub/my pic.jpg")),
              std::string::npos)
        << verify.Out;
    EXPECT_EQ(verify.Out.find("\"sha256\""), std::string::npos);

    for (const char* wrong : {"sha3", "md5,", ""})
        EXPECT_EQ(RunQuillonCli(std::string("scan --hash ") + Quoted(wrong) + " " + Quoted(root / "tree")).ExitCode, 2)
            << wrong;
    // A hash list holds no 32-bit figure to name.
    EXPECT_EQ(RunQuillonCli("verify --list " + Quoted(root / "tree/SHA1SUMS") + " --layout sha1sum --kind crc "
                            + Quoted(root / "tree")).ExitCode,
              2);
}

TEST_F(CliHashLists, PathsStartFromTheListsFolderWhereverItSits)
{
    // Two photos of one name: only their paths tell them apart.
    CopyImage("testimgari.jpg", "tree/sub/a.jpg");
    ASSERT_EQ(RunShellCommand("cd " + Quoted(root) + " && sha256sum tree/a.jpg tree/sub/a.jpg > SHA256SUMS").ExitCode, 0);
    const std::string verify = "verify --pattern a.jpg --list " + Quoted(root / "SHA256SUMS") + " --layout sha256sum ";
    const TCliRun tree = RunQuillonCli(verify + Quoted(root / "tree"));
    EXPECT_EQ(tree.ExitCode, 0) << tree.Out;
    EXPECT_NE(tree.Out.find("\"verified\": 2, \"bad\": 0"), std::string::npos) << tree.Out;

    // Written above the tree, the program's list names the same paths.
    ASSERT_EQ(RunQuillonCli("generate --pattern a.jpg --out " + Quoted(root / "OURS") + " --layout sha256sum "
                            + Quoted(root / "tree")).ExitCode,
              0);
    EXPECT_EQ(RunShellCommand("cd " + Quoted(root) + " && sort OURS").Out,
              RunShellCommand("cd " + Quoted(root) + " && sort SHA256SUMS").Out);
    const TCliRun sub = RunQuillonCli(verify + Quoted(root / "tree/sub"));
    EXPECT_EQ(sub.ExitCode, 1) << "the line of tree/a.jpg misses its file\n" << sub.Out;
    EXPECT_NE(sub.Out.find("\"verified\": 1, \"bad\": 0"), std::string::npos) << sub.Out;
}

TEST_F(CliHashLists, RenamedPhotoIsPairedByItsHash)
{
    ASSERT_EQ(RunQuillonCli("generate --out " + Quoted(root / "tree/SHA512SUMS") + " --layout sha512sum "
                            + Quoted(root / "tree")).ExitCode,
              0);
    fs::rename(root / "tree/a.jpg", root / "tree/renamed.jpg");
    const TCliRun verify = RunQuillonCli("verify --list " + Quoted(root / "tree/SHA512SUMS") + " --layout sha512sum "
                                         + Quoted(root / "tree"));
    EXPECT_EQ(verify.ExitCode, 0) << verify.Out;
    EXPECT_NE(verify.Out.find("\"status_text\": \"renamed\""), std::string::npos) << verify.Out;
    EXPECT_NE(verify.Out.find("\"listed_as\": \"a.jpg\""), std::string::npos) << verify.Out;
}

} // namespace
