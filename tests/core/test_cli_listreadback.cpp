// quillon-cli verify over lists that quillon-cli generate wrote, run as
// processes: a tree of files that have no frame size verifies against its own
// list, a list is read as the check figure its heading names, and a --kind
// that contradicts the heading is refused with exit code 2.
#include "clirun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class CliListReadBack : public CliTest {
protected:
    void MakeFiles() override
    {
        fs::create_directories(root / "tree");
        std::ofstream(root / "tree/EMPTY.JPG");
        std::ofstream(root / "tree/NOTE.JPG") << "not a photo, though named like one";
        // A JPEG cut right after its start marker and the first bytes of its APP0.
        std::ofstream(root / "tree/CUT.JPG", std::ios::binary) << "\xFF\xD8\xFF\xE0\x00\x10JFIF";
    }

    TCliRun Generate(const std::string& options) const
    {
        return RunQuillonCli("generate --out " + Quoted(root / "list.crc") + " " + options + " "
                             + Quoted(root / "tree"));
    }

    // verify with its standard error after its standard output.
    TCliRun Verify(const std::string& options) const
    {
        return RunShellCommand(Quoted(QUILLON_CLI_PATH) + " verify --list " + Quoted(root / "list.crc") + " "
                               + options + " " + Quoted(root / "tree") + " 2>&1");
    }
};

TEST_F(CliListReadBack, TreeOfFilesWithoutDimensionsVerifiesAgainstItsOwnList)
{
    const struct {
        const char* write;
        const char* read;
    } layouts[] = {{"text", "text"}, {"html", "text"}, {"html-table", "html"}, {"sfv", "sfv"}};
    for (const auto& layout : layouts)
        for (const char* options : {"", "--no-size", "--no-dimension", "--kind 32k --image-crc"}) {
            SCOPED_TRACE(std::string(layout.write) + " " + options);
            ASSERT_EQ(Generate(std::string("--layout ") + layout.write + " " + options).ExitCode, 0);
            const TCliRun verify = Verify(std::string("--layout ") + layout.read);
            EXPECT_EQ(verify.ExitCode, 0) << verify.Out;
            EXPECT_NE(verify.Out.find("\"list\": 3, \"verified\": 3, \"bad\": 0"), std::string::npos) << verify.Out;
        }
}

TEST_F(CliListReadBack, ListIsReadAsTheKindItsHeadingNames)
{
    ASSERT_EQ(Generate("--kind checksum").ExitCode, 0);
    EXPECT_EQ(Verify("").ExitCode, 0);
    EXPECT_EQ(Verify("--kind checksum").ExitCode, 0);

    const TCliRun contradicted = Verify("--kind crc");
    EXPECT_EQ(contradicted.ExitCode, 2);
    EXPECT_NE(contradicted.Out.find("heading names Checksum figures, but CRC-32 was chosen"), std::string::npos)
        << contradicted.Out;
    EXPECT_EQ(contradicted.Out.find("\"verified\""), std::string::npos) << "nothing may be verified";
}

// A list without a heading cannot say its kind: the chosen one stands.
TEST_F(CliListReadBack, ListWithoutHeadingKeepsTheChosenKind)
{
    fs::remove_all(root / "tree");
    CopyImage("testorig.jpg", "tree/PHOTO.JPG");
    ASSERT_EQ(Generate("--kind 32k").ExitCode, 0);
    std::ifstream in(root / "list.crc", std::ios::binary);
    std::string headless;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Filename", 0) != 0)
            headless += line + "\n";
    in.close();
    std::ofstream(root / "list.crc", std::ios::binary) << headless;

    EXPECT_EQ(Verify("--kind 32k").ExitCode, 0);
    const TCliRun asCrc = Verify("--kind crc");
    EXPECT_EQ(asCrc.ExitCode, 1) << asCrc.Out;
}

} // namespace
